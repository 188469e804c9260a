#pragma once
// WalkingAnimationController: feeds the node's measured velocity, in units of the path's
// duration, to the animator's walk blend ("SpeedX", "SpeedY"), smoothed by
// animationSpeedLerpFactor (0: no smoothing, 1: never changes). The first sample measures from
// the origin, so it starts large and decays.
#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "game/gameplay/enemies/motion/BasePathMotionComponent.h"

namespace Corvane::Gameplay::Enemies {

class WalkingAnimationController : public Engine::Component {
  ENGINE_REFLECTED(WalkingAnimationController);

 public:
  const Engine::Vec3& LastSpeed() const { return lastSpeed_; }

  void SetAnimator(Engine::Animator* animator) { animator_ = animator; }
  void SetMotionComponent(BasePathMotionComponent* motion) { motionComponent_ = motion; }
  void SetAnimationSpeedLerpFactor(float factor) { animationSpeedLerpFactor_ = factor; }

  void OnUpdate() override;

 private:
  Engine::Ref<Engine::Animator> animator_;
  Engine::Ref<BasePathMotionComponent> motionComponent_;
  float animationSpeedLerpFactor_ = 0.5f;
  Engine::Vec3 lastPos_;
  Engine::Vec3 lastSpeed_;
};

}  // namespace Corvane::Gameplay::Enemies
