#pragma once
// DiagonalBurstLauncher: a fan of countBullets bullets, sideAngleValue degrees apart (or 90
// degrees shared out when it is -1). Up to four bullets the fan is centred on the direction;
// larger counts run on to one side.
#include <algorithm>

#include "game/gameplay/shooting/launchers/abstract/BaseLauncherWithSetting.h"
#include "game/gameplay/shooting/launchers/settings/DiagonalBurstLauncherSetting.h"
namespace Corvane::Gameplay::Components::Launchers {

class DiagonalBurstLauncher : public Abstract::BaseLauncherWithSetting<Settings::DiagonalBurstLauncherSetting> {
  ENGINE_REFLECTED(DiagonalBurstLauncher);

 public:
  int BoltsPerShot() const override { return CurrentSetting() ? std::max(0, CurrentSetting()->CountBullets()) : 0; }
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  // The turn of bullet i of n, in degrees about the launcher's up axis.
  static float FanAngle(int n, int sideAngleValue, int i);

};

}  // namespace Corvane::Gameplay::Components::Launchers
