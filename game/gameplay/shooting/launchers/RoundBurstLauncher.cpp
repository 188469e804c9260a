/*
 * Fires one shot as a full ring, taking each bullet from the launcher's pool and setting it up
 * with the scaled speed and damage.
 */
#include "game/gameplay/shooting/launchers/RoundBurstLauncher.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::Bullet;

ENGINE_REFLECT(RoundBurstLauncher) {
  type.Base<Abstract::BaseLauncherOnlyPrefab>();
  type.Field("barrelCount", &RoundBurstLauncher::barrelCount_, Engine::NumberRange::Between(1, 64));
  type.Field("offsetAngle", &RoundBurstLauncher::offsetAngle_);
}

void RoundBurstLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  if (barrelCount_ <= 0) return;
  const float damage = BulletDamage() * shotDamageMultiplier;
  const float speed = BulletSpeed() * bulletSpeedMultiplier;
  const Engine::Vec3 up = ThisTransform()->Up();
  for (int i = 0; i < barrelCount_; ++i) {
    const Engine::Vec3 direction = Direction();
    // With 8 barrels and an offset of 10, the bullets stand at 10, 55, 100 and so on up to 325
    // degrees.
    const float angle = 360.0f / static_cast<float>(barrelCount_) * static_cast<float>(i) + offsetAngle_;
    // The ring turn applies first, then the facing; with an upright node, up * angle is pure yaw.
    const Engine::Vec3 d = Engine::Quat::Facing(direction) * Engine::Quat::Euler(up * angle) * direction;
    GetBulletInstance<Bullet>(d)->Setup(speed, damage, d);
  }
}

}  // namespace Corvane::Gameplay::Components::Launchers
