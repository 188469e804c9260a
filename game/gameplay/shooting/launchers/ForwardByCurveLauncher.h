#pragma once
// ForwardByCurveLauncher: bulletCount curved bullets from the launch pivot that open out
// splitDistance apart along world x while they cover offsetToForward, each turned at first by
// its share of angleOnEdge, then fly straight. Needs a launch pivot.
#include <typeinfo>

#include <algorithm>

#include "game/gameplay/shooting/launchers/abstract/BaseLauncherWithSetting.h"
#include "game/gameplay/shooting/launchers/settings/ForwardByCurveLauncherSetting.h"
namespace Corvane::Gameplay::Components::Launchers {

class ForwardByCurveLauncher : public Abstract::BaseLauncherWithSetting<Settings::ForwardByCurveLauncherSetting> {
  ENGINE_REFLECTED(ForwardByCurveLauncher);

 public:
  int BoltsPerShot() const override { return CurrentSetting() ? std::max(0, CurrentSetting()->BulletCount()) : 0; }
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  void OnCheckContent() override {}
  // Sideways offset and starting turn of bullet i of n. A single bullet flies straight ahead
  // with no offset and no turn.
  static float Offset(int n, float splitDistance, int i);
  static float Angle(int n, float angleOnEdge, int i);

 protected:
  // Extra bolts are curved bullets with no curve: they fly straight from where they leave.
  void FireExtraBolt(const Engine::Vec3& direction, const Engine::Vec3& offset, float damage, float speed) override;
  Shooting::Bullets::Bullet* MakeBullet(const Engine::Vec3& position, const Engine::Quat& rotation) override;
  const std::type_info& BulletClass() const override;

};

}  // namespace Corvane::Gameplay::Components::Launchers
