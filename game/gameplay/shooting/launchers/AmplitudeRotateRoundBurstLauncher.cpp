/*
 * Advances a sweep angle once per frame and keeps the turned direction in directionFire_ for the
 * ring to fire along.
 */
#include "game/gameplay/shooting/launchers/AmplitudeRotateRoundBurstLauncher.h"

#include "engine/core/World.h"

namespace Corvane::Gameplay::Components::Launchers {

ENGINE_REFLECT(AmplitudeRotateRoundBurstLauncher) {
  type.Base<RoundBurstLauncher>();
  type.Field("degreeAmplitude", &AmplitudeRotateRoundBurstLauncher::degreeAmplitude_);
  type.Field("duration", &AmplitudeRotateRoundBurstLauncher::duration_, Engine::NumberRange::Positive());
  type.Field("curveSpeed", &AmplitudeRotateRoundBurstLauncher::curveSpeed_);
}

void AmplitudeRotateRoundBurstLauncher::OnCreate() {
  // Sweeping first gives Direction() a real value before the base's OnCreate runs.
  Sweep();
  RoundBurstLauncher::OnCreate();
}

void AmplitudeRotateRoundBurstLauncher::OnUpdate() { Sweep(); }

void AmplitudeRotateRoundBurstLauncher::Sweep() {
  // The reset is tested before the frame time is added, so a sweep's last step may pass the end.
  // With a duration of 1 and frames of 0.4, the times run 0.4, 0.8, 1.2, then 0.4 the other way.
  if (currentTime_ > duration_) {
    currentTime_ = 0.0f;
    isRight_ = !isRight_;
  }
  const float t = currentTime_ + Engine::Time::DeltaTime();
  currentTime_ = t;
  const float e = curveSpeed_.Evaluate(t / duration_);
  // With an amplitude of 45 and e at 0.25, the angle is 11.25 on the way out and 33.75 on the way
  // back.
  currentAngle_ = isRight_ ? degreeAmplitude_ * e : degreeAmplitude_ - degreeAmplitude_ * e;
  // Turns BaseDirection(), not Direction(), which returns the last result and would add up the
  // angles frame after frame.
  directionFire_ = Engine::Quat::Euler(0.0f, currentAngle_, 0.0f) * BaseDirection();
}

}  // namespace Corvane::Gameplay::Components::Launchers
