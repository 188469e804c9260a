/*
 * Runs an idle loop beside the base class's press animation: enabling the component or finishing a
 * release starts it, and a press stops it.
 */
#include "game/ui/widgets/BounceButtonClickAnimation.h"

#include "engine/core/SceneNode.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::UI::Buttons {

ENGINE_REFLECT(BounceButtonClickAnimation) {
  type.Base<ButtonClickAnimation>();
  type.Field("bounceCurve", &BounceButtonClickAnimation::bounceCurve_);
  type.Field("bouncePeriod", &BounceButtonClickAnimation::bouncePeriod_, Engine::NumberRange::NonNegative());
}

void BounceButtonClickAnimation::OnEnable() { RunCoroutine(); }

void BounceButtonClickAnimation::StartAnimation() { StopBounce(); }

void BounceButtonClickAnimation::EndAnimation() {
  // The base class also calls this hook from its OnDisable, where the loop must end, not restart.
  if (IsActiveAndEnabled()) {
    RunCoroutine();
  } else {
    StopBounce();
  }
}

void BounceButtonClickAnimation::RunCoroutine() {
  StopBounce();
  currentCoroutineBounce_ = StartRoutine(TickBounce());
}

void BounceButtonClickAnimation::StopBounce() {
  if (currentCoroutineBounce_.IsNone()) return;
  StopRoutine(currentCoroutineBounce_);
  currentCoroutineBounce_ = {};
}

Engine::Routine BounceButtonClickAnimation::TickBounce() {
  for (;;) {
    // The wait counts from the end of the previous bounce: a 3 s period with a 0.3 s curve starts
    // bounces about 3.3 s apart.
    co_await Engine::WaitUnscaledSeconds{bouncePeriod_};
    co_await Utils::EngineExtensions::Bounce(Node(), bounceCurve_);
  }
}

}  // namespace Corvane::UI::Buttons
