/*
 * Fires a flat fan of three bullets per shot, all with the same scaled damage and speed.
 * GetBulletInstance supplies each bullet already turned onto its direction, and Setup then arms
 * it.
 */
#include "game/gameplay/shooting/launchers/TripleLauncher.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::Bullet;

// DoShot starts one step to the side, which centres the fan only for three bullets.
const int TripleLauncher::BarrelCount = 3;

ENGINE_REFLECT(TripleLauncher) {
  type.Base<Abstract::BaseLauncherOnlyPrefab>();
  type.Field("steepAngleBetweenBullet", &TripleLauncher::steepAngleBetweenBullet_);
}

void TripleLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  const float damage = BulletDamage() * shotDamageMultiplier;
  const float speed = BulletSpeed() * bulletSpeedMultiplier;
  const Engine::Vec3 up = ThisTransform()->Up();
  // With an upright launcher and 15 degrees, the bullets leave at -15, 0 and +15.
  const Engine::Quat first = Engine::Quat::Euler(up * -steepAngleBetweenBullet_);
  for (int i = 0; i < BarrelCount; ++i) {
    const Engine::Vec3 d = first * Engine::Quat::Euler(up * (steepAngleBetweenBullet_ * static_cast<float>(i))) * Direction();
    GetBulletInstance<Bullet>(d)->Setup(speed, damage, d);
  }
}

}  // namespace Corvane::Gameplay::Components::Launchers
