/*
 * Each shot sends one bullet along the launcher's direction, with damage and speed scaled by the
 * shot's multipliers.
 */
#include "game/gameplay/shooting/launchers/BurstLauncher.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::Bullet;

ENGINE_REFLECT(BurstLauncher) { type.Base<Abstract::BaseLauncherOnlyPrefab>(); }

void BurstLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  const float damage = BulletDamage() * shotDamageMultiplier;
  const float speed = BulletSpeed() * bulletSpeedMultiplier;
  // Read once, so the bullet is requested and set up with the same direction.
  const Engine::Vec3 d = Direction();
  GetBulletInstance<Bullet>(d)->Setup(speed, damage, d);
}

}  // namespace Corvane::Gameplay::Components::Launchers
