/*
 * Fires a full ring of bullets, evenly spaced and starting at the launcher's direction, all with
 * the same damage and speed.
 */
#include "game/gameplay/shooting/launchers/HorizontalBurstLauncher.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::Bullet;

ENGINE_REFLECT(HorizontalBurstLauncher) {
  type.Base<Abstract::BaseLauncherOnlyPrefab>();
  type.Field("bulletsCount", &HorizontalBurstLauncher::bulletsCount_, Engine::NumberRange::Between(1, 64));
}

void HorizontalBurstLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  // Also keeps the division below from ever seeing a count of zero.
  if (bulletsCount_ <= 0) return;
  const float damage = BulletDamage() * shotDamageMultiplier;
  const float speed = BulletSpeed() * bulletSpeedMultiplier;
  const Engine::Vec3 up = ThisTransform()->Up();
  for (int i = 0; i < bulletsCount_; ++i) {
    // Four bullets get 0, 90, 180 and 270 degrees; the last stops one step short of 360, so none
    // doubles the first.
    const float angle = 360.0f / static_cast<float>(bulletsCount_) * static_cast<float>(i);
    const Engine::Vec3 d = Engine::Quat::Euler(up * angle) * Direction();
    GetBulletInstance<Bullet>(d)->Setup(speed, damage, d);
  }
}

}  // namespace Corvane::Gameplay::Components::Launchers
