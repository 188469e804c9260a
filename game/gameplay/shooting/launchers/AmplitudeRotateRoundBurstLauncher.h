#pragma once
// AmplitudeRotateRoundBurstLauncher: a ring that sweeps from side to side. Every frame, fired or
// not, its aim turns about the vertical from 0 to degreeAmplitude over one sweep of `duration`
// seconds (along curveSpeed) and back over the next.
#include "engine/math/Curve.h"
#include "game/gameplay/shooting/launchers/RoundBurstLauncher.h"

namespace Corvane::Gameplay::Components::Launchers {

class AmplitudeRotateRoundBurstLauncher : public RoundBurstLauncher {
  ENGINE_REFLECTED(AmplitudeRotateRoundBurstLauncher);

 public:
  // The swept direction.
  Engine::Vec3 Direction() const override { return directionFire_; }
  float CurrentAngle() const { return currentAngle_; }
  void SetSweep(float degreeAmplitude, float duration, Engine::Curve curveSpeed) {
    degreeAmplitude_ = degreeAmplitude;
    duration_ = duration;
    curveSpeed_ = std::move(curveSpeed);
  }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Sweep();

  float degreeAmplitude_ = 45.0f;
  float duration_ = 1.0f;
  Engine::Curve curveSpeed_ = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  bool isRight_ = true;
  float currentAngle_ = 0.0f;
  float currentTime_ = 0.0f;
  Engine::Vec3 directionFire_;
};

}  // namespace Corvane::Gameplay::Components::Launchers
