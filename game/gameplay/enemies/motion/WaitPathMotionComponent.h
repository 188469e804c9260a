#pragma once
// WaitPathMotionComponent: holds its authored path (which content leaves paused) until the
// enemy has come far enough into the play area — its progress value there reaching
// waitPositionPercentOnScreen — then plays it once, with a drift along +z that grows by
// DRIFT_SPEED units per second, so the enemy runs its path while being carried towards the far
// side of the play area as the play area itself moves on.
#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "game/gameplay/enemies/motion/BasePathMotionComponent.h"

namespace Corvane::Gameplay::Enemies {

class WaitPathMotionComponent : public BasePathMotionComponent {
  ENGINE_REFLECTED(WaitPathMotionComponent);

 public:
  static constexpr float DRIFT_SPEED = 0.4f;

  bool IsWait() const { return isWait_; }
  // The drift added along +z at the latest update of the path.
  float Drift() const { return drift_; }
  void SetWaitPositionPercentOnScreen(float percent) { waitPositionPercentOnScreen_ = percent; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void StartPath();

  float waitPositionPercentOnScreen_ = 0.5f;
  Engine::Ref<Engine::SceneNode> thisTransform_;
  bool isWait_ = true;
  float drift_ = 0.0f;
};

}  // namespace Corvane::Gameplay::Enemies
