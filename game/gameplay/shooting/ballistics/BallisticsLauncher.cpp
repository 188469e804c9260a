/*
 * Fires one lobbed bomb per shot: DoShot takes a bullet, then gives it the pivot's position, the
 * scaled speed and damage, and the blast settings. DoShot, MakeBullet and BulletClass all name
 * BallisticBullet, so a change of bullet type has to be made in all three.
 */
#include "game/gameplay/shooting/ballistics/BallisticsLauncher.h"

#include "game/gameplay/shooting/ballistics/BallisticBullet.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::BallisticBullet;

ENGINE_REFLECT(BallisticsLauncher) {
  type.Base<Abstract::BaseLauncherOnlyPrefab>();
  type.Field("radiusDamage", &BallisticsLauncher::radiusDamage_, Engine::NumberRange::NonNegative());
  type.Field("radiusPhysics", &BallisticsLauncher::radiusPhysics_, Engine::NumberRange::NonNegative());
  type.Field("maskForDamage", &BallisticsLauncher::maskForDamage_);
  type.Field("bulletConfig", &BallisticsLauncher::bulletConfig_);
}

void BallisticsLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  Engine::SceneNode* pivot = LaunchPivot();
  // Checked before a bullet is taken, so a missing pivot fails the shot without using one up.
  if (pivot == nullptr) throw Engine::NullReferenceError("A BallisticsLauncher needs a launch pivot");
  const Engine::Vec3 d = Direction();
  BallisticBullet* bullet = GetBulletInstance<BallisticBullet>(d);
  // The multipliers touch this shot only: a bulletDamage_ of 20 with a multiplier of 1.5 sends 30,
  // and the field is still 20 for the next shot.
  bullet->Setup(pivot->Position(), bulletSpeed_ * bulletSpeedMultiplier, bulletDamage_ * shotDamageMultiplier, d,
                bulletConfig_.Shared(), bulletConfig_->BombPrefab(), bulletViewPrefab_, radiusDamage_, radiusPhysics_,
                maskForDamage_);
}

Shooting::Bullets::Bullet* BallisticsLauncher::MakeBullet(const Engine::Vec3& position, const Engine::Quat& rotation) {
  return NewBullet<BallisticBullet>(position, rotation);
}

const std::type_info& BallisticsLauncher::BulletClass() const { return typeid(BallisticBullet); }

}  // namespace Corvane::Gameplay::Components::Launchers
