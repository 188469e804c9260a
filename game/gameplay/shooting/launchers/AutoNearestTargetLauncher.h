#pragma once
// AutoNearestTargetLauncher: one homing bullet along the launcher's direction, with the
// search and turning values of its setting.
#include <typeinfo>

#include "game/gameplay/shooting/launchers/abstract/BaseLauncherWithSetting.h"
#include "game/gameplay/shooting/launchers/settings/AutoNearestTargetLauncherSetting.h"
namespace Corvane::Gameplay::Components::Launchers {

class AutoNearestTargetLauncher : public Abstract::BaseLauncherWithSetting<Settings::AutoNearestTargetLauncherSetting> {
  ENGINE_REFLECTED(AutoNearestTargetLauncher);

 public:
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  void OnCheckContent() override {}

 protected:
  // Extra bolts home like the weapon's own.
  void FireExtraBolt(const Engine::Vec3& direction, const Engine::Vec3& offset, float damage, float speed) override;
  Shooting::Bullets::Bullet* MakeBullet(const Engine::Vec3& position, const Engine::Quat& rotation) override;
  const std::type_info& BulletClass() const override;

};

}  // namespace Corvane::Gameplay::Components::Launchers
