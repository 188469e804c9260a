/*
 * Fires homing bullets, both the weapon's own and the extra bolts, with search and turning values
 * read from the current setting at each shot. The setting must be in place before either kind is
 * fired, as it is dereferenced unchecked. MakeBullet, BulletClass and both firing methods name the
 * same bullet class and have to change together.
 */
#include "game/gameplay/shooting/launchers/AutoNearestTargetLauncher.h"

#include "game/gameplay/shooting/bullets/AutoFollowTargetBullet.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::AutoFollowTargetBullet;

ENGINE_REFLECT(AutoNearestTargetLauncher) {
  type.Base<Abstract::BaseLauncherWithSetting<Settings::AutoNearestTargetLauncherSetting>>();
}

// The shot's index and count are ignored, so every shot of a burst has the same pattern.
void AutoNearestTargetLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  const float damage = BulletDamage() * shotDamageMultiplier;
  const float speed = BulletSpeed() * bulletSpeedMultiplier;
  const Settings::AutoNearestTargetLauncherSetting& setting = *CurrentSetting();
  const Engine::Vec3 d = Direction();
  GetBulletInstance<AutoFollowTargetBullet>(d)->Setup(speed, damage, d, setting.DelayBeforeSearchTarget(),
                                                      setting.EntityTargetLayer(), setting.RadiusToCast(),
                                                      setting.RotationSpeed());
}

// Damage and speed are used as given here, while DoShot applies the multipliers itself.
void AutoNearestTargetLauncher::FireExtraBolt(const Engine::Vec3& direction, const Engine::Vec3& offset, float damage,
                                              float speed) {
  const Settings::AutoNearestTargetLauncherSetting& setting = *CurrentSetting();
  AutoFollowTargetBullet* bullet = GetBulletInstance<AutoFollowTargetBullet>(direction);
  // Shifts the bullet from the place GetBulletInstance gave it, before Setup starts its flight.
  bullet->Node()->Translate(offset);
  bullet->Setup(speed, damage, direction, setting.DelayBeforeSearchTarget(), setting.EntityTargetLayer(),
                setting.RadiusToCast(), setting.RotationSpeed());
}

Shooting::Bullets::Bullet* AutoNearestTargetLauncher::MakeBullet(const Engine::Vec3& position, const Engine::Quat& rotation) {
  return NewBullet<AutoFollowTargetBullet>(position, rotation);
}

const std::type_info& AutoNearestTargetLauncher::BulletClass() const { return typeid(Shooting::Bullets::AutoFollowTargetBullet); }

}  // namespace Corvane::Gameplay::Components::Launchers
