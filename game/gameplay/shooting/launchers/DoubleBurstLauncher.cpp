/*
 * Each shot sends out a pair of bullets with equal speed, damage and direction, set apart only by
 * a sideways shift.
 */
#include "game/gameplay/shooting/launchers/DoubleBurstLauncher.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::Bullet;

ENGINE_REFLECT(DoubleBurstLauncher) {
  type.Base<Abstract::BaseLauncherOnlyPrefab>();
  type.Field("bulletsSplit", &DoubleBurstLauncher::bulletsSplit_);
}

void DoubleBurstLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  const float damage = BulletDamage() * shotDamageMultiplier;
  const float speed = BulletSpeed() * bulletSpeedMultiplier;
  const Engine::Vec3 right = ThisTransform()->Right();
  // With the default split of 0.5 the bullets move by -0.25 and +0.25 along the right axis.
  for (int i = 0; i < 2; ++i) {
    const Engine::Vec3 d = Direction();
    Bullet* bullet = GetBulletInstance<Bullet>(d);
    // The left bullet first, then the right one.
    bullet->Node()->Translate(right * (bulletsSplit_ * (i == 0 ? -0.5f : 0.5f)));
    // Runs after the shift, so the bullet is already in its own lane when set up.
    bullet->Setup(speed, damage, d);
  }
}

}  // namespace Corvane::Gameplay::Components::Launchers
