#pragma once
// ForwardByCurveLauncherSetting: the curved fan of a weapon: bullets that open out sideways,
// splitDistance apart, while they cover offsetToForward, turned by up to angleOnEdge degrees, then
// fly straight.
#include "engine/assets/Reflection.h"
#include "engine/math/Curve.h"
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Settings {

class ForwardByCurveLauncherSetting : public Abstract::BaseLauncherSetting {
  ENGINE_REFLECTED(ForwardByCurveLauncherSetting);

 public:
  ForwardByCurveLauncherSetting() = default;
  int BulletCount() const { return bulletCount; }
  float OffsetToForward() const { return offsetToForward; }
  float SplitDistance() const { return splitDistance; }
  float AngleOnEdge() const { return angleOnEdge; }
  const Engine::Curve& CurveMoveByLeft() const { return curveMoveByLeft; }
  std::shared_ptr<Abstract::BaseLauncherSetting> Clone() const override {
    return std::make_shared<ForwardByCurveLauncherSetting>(*this);
  }

  int bulletCount = 3;
  float offsetToForward = 1.0f;
  float splitDistance = 1.0f;
  float angleOnEdge = 30.0f;
  Engine::Curve curveMoveByLeft = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

}  // namespace Corvane::Gameplay::Components::Launchers::Settings
