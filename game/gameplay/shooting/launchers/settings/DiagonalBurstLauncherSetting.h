#pragma once
// DiagonalBurstLauncherSetting: the fan shot of a weapon: how many bullets and the angle between
// two of them (-1: 90 degrees shared out over the bullets).
#include "engine/assets/Reflection.h"
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Settings {

class DiagonalBurstLauncherSetting : public Abstract::BaseLauncherSetting {
  ENGINE_REFLECTED(DiagonalBurstLauncherSetting);

 public:
  DiagonalBurstLauncherSetting() = default;
  // The spacing that means automatic.
  static constexpr int AUTOMATIC_ANGLE = -1;
  int CountBullets() const { return countBullets; }
  int SideAngleValue() const { return sideAngleValue; }
  std::shared_ptr<Abstract::BaseLauncherSetting> Clone() const override {
    return std::make_shared<DiagonalBurstLauncherSetting>(*this);
  }

  int countBullets = 3;
  int sideAngleValue = -1;
};

}  // namespace Corvane::Gameplay::Components::Launchers::Settings
