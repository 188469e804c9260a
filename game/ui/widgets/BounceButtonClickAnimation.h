#pragma once
// BounceButtonClickAnimation: a press animation that also bounces the button by itself every
// bouncePeriod seconds while nobody touches it, to draw the eye. A press cancels the idle
// bounce at once (even one half-way through); the idle loop starts again, with a full period's
// wait, only when the release animation has ended.
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "game/ui/widgets/ButtonClickAnimation.h"

namespace Corvane::UI::Buttons {

class BounceButtonClickAnimation : public ButtonClickAnimation {
  ENGINE_REFLECTED(BounceButtonClickAnimation);

 public:
  void OnEnable() override;

  const Engine::Curve& BounceCurve() const { return bounceCurve_; }
  void SetBounceCurve(Engine::Curve curve) { bounceCurve_ = std::move(curve); }
  float BouncePeriod() const { return bouncePeriod_; }
  void SetBouncePeriod(float seconds) { bouncePeriod_ = seconds; }
  bool IsBouncing() const { return !currentCoroutineBounce_.IsNone(); }

 protected:
  void StartAnimation() override;
  void EndAnimation() override;

  Engine::Curve bounceCurve_ = Engine::Curve::EaseInOut(0.0f, 1.0f, 0.3f, 1.0f);
  float bouncePeriod_ = 3.0f;

 private:
  void RunCoroutine();
  void StopBounce();
  Engine::Routine TickBounce();

  Engine::RoutineHandle currentCoroutineBounce_;
};

}  // namespace Corvane::UI::Buttons
