/*
 * Turns the node's movement between frames into two animator parameters. Each update divides the
 * displacement by the frame time and by the path's MaxSpeed, blends the result with the previous
 * one, and stores the position for the next difference.
 */
#include "game/gameplay/enemies/motion/WalkingAnimationController.h"

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(WalkingAnimationController) {
  type.Field("animator", &WalkingAnimationController::animator_);
  type.Field("motionComponent", &WalkingAnimationController::motionComponent_);
  type.Field("animationSpeedLerpFactor", &WalkingAnimationController::animationSpeedLerpFactor_, Engine::NumberRange::Between(0, 1));
}

namespace {
const int SPEED_X = Engine::Animator::StringToHash("SpeedX");
const int SPEED_Y = Engine::Animator::StringToHash("SpeedY");
}  // namespace

void WalkingAnimationController::OnUpdate() {
  if (!motionComponent_) throw Engine::NullReferenceError("The walking animation has no motionComponent");
  const Engine::Vec3 p = Node()->Position();
  const float dt = Engine::Time::DeltaTime();
  // A paused frame measures nothing; dividing by its zero length would poison the blend for good.
  if (dt <= 0.0f) return;
  const float maxSpeed = motionComponent_->MaxSpeed();
  const Engine::Vec3 v = (p - lastPos_) / dt / maxSpeed;
  const float f = Engine::Scalar::ClampUnit(animationSpeedLerpFactor_);
  // The factor is the share of the old value that is kept: with f 0.25, v 2 and an old value of 4,
  // the result is 2.5.
  lastSpeed_ = v + (lastSpeed_ - v) * f;
  if (Engine::Animator* animator = animator_.Get()) {
    animator->SetFloat(SPEED_X, lastSpeed_.x);
    animator->SetFloat(SPEED_Y, lastSpeed_.y);
  }
  // Stored even without an animator, so one assigned later does not get a jump.
  lastPos_ = p;
}

}  // namespace Corvane::Gameplay::Enemies
