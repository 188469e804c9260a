#pragma once
// AutoNearestTargetLauncherSetting: the homing shot of a weapon: how long its bullet flies
// straight, where and how far it looks for a target, and how fast it turns.
#include "engine/assets/Reflection.h"
#include "engine/math/LayerSet.h"
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Settings {

class AutoNearestTargetLauncherSetting : public Abstract::BaseLauncherSetting {
  ENGINE_REFLECTED(AutoNearestTargetLauncherSetting);

 public:
  AutoNearestTargetLauncherSetting() = default;
  float DelayBeforeSearchTarget() const { return delayBeforeSearchTarget; }
  Engine::LayerSet EntityTargetLayer() const { return entityTargetLayer; }
  float RotationSpeed() const { return rotationSpeed; }
  float RadiusToCast() const { return radiusToCast; }
  std::shared_ptr<Abstract::BaseLauncherSetting> Clone() const override {
    return std::make_shared<AutoNearestTargetLauncherSetting>(*this);
  }

  float delayBeforeSearchTarget = 0.0f;
  Engine::LayerSet entityTargetLayer;
  float rotationSpeed = 1.0f;
  float radiusToCast = 1.0f;
};

}  // namespace Corvane::Gameplay::Components::Launchers::Settings
