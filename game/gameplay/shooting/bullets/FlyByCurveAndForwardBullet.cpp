/*
 * Moves a bullet in two phases chosen by currentTime_: a curved one, placed afresh each physics
 * step from the start position and elapsed time, then the straight flight. Setup supplies the path
 * and OnDisable rewinds the clock, so a reused bullet curves again.
 */
#include "game/gameplay/shooting/bullets/FlyByCurveAndForwardBullet.h"

#include "engine/core/SceneNode.h"
#include "engine/core/World.h"

namespace Corvane::Gameplay::Shooting::Bullets {

ENGINE_REFLECT(FlyByCurveAndForwardBullet) {
  type.Base<Bullet>();
  type.Field("moveCurve", &FlyByCurveAndForwardBullet::moveCurve_);
  type.Field("horizontalOffset", &FlyByCurveAndForwardBullet::horizontalOffset_);
  type.Field("curveFlyTime", &FlyByCurveAndForwardBullet::curveFlyTime_, Engine::NumberRange::Positive());
  type.Field("angleFromRotate", &FlyByCurveAndForwardBullet::angleFromRotate_);
}

void FlyByCurveAndForwardBullet::Setup(float speed, float damage, const Engine::Vec3& forwardFlyDirection,
                                       float curveFlyTime, const Engine::Curve& moveCurve, float horizontalOffset,
                                       const Engine::Vec3& startPosition, float angleFromRotate) {
  Bullet::Setup(speed, damage, forwardFlyDirection);
  curveFlyTime_ = curveFlyTime;
  moveCurve_ = moveCurve;
  horizontalOffset_ = horizontalOffset;
  startPosition_ = startPosition;
  angleFromRotate_ = angleFromRotate;
  Node()->SetPosition(startPosition);
}

void FlyByCurveAndForwardBullet::OnPhysicsStep() {
  // A curveFlyTime_ of 0 goes straight to forward flight, so the division below never sees zero.
  if (currentTime_ >= curveFlyTime_) {
    FlyStraight();
    return;
  }
  currentTime_ += Engine::Time::DeltaTime();
  // The last curved step can pass 1: 0.49 s plus a 0.02 s step over 0.5 s gives 1.02.
  const float u = currentTime_ / curveFlyTime_;
  const Engine::Vec3 position{startPosition_.x + horizontalOffset_ * moveCurve_.Evaluate(u), startPosition_.y,
                              startPosition_.z + currentTime_ * Speed()};
  // The yaw reads the curve backwards: with a linear 0 to 1 curve and 20 degrees, a quarter of the
  // way gives 15.
  const Engine::Quat rotation = Engine::Quat::Euler(0.0f, angleFromRotate_ * moveCurve_.Evaluate(1.0f - u), 0.0f);
  Node()->SetPositionAndRotation(position, rotation);
}

void FlyByCurveAndForwardBullet::OnDisable() {
  Bullet::OnDisable();
  // Setup does not reset this, so without it a reused bullet would skip its curve.
  currentTime_ = 0.0f;
}

}  // namespace Corvane::Gameplay::Shooting::Bullets
