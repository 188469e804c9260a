#include "game/ui/widgets/ButtonClickAnimation.h"

#include "engine/audio/SoundSystem.h"

#include "engine/core/SceneNode.h"
#include "engine/core/World.h"

namespace Corvane::UI::Buttons {

ENGINE_REFLECT(ButtonClickAnimation) {
  type.Field("animationCurve", &ButtonClickAnimation::animationCurve_);
  type.Field("button", &ButtonClickAnimation::button_);
  type.Field("tapSound", &ButtonClickAnimation::tapSound_);
}

void ButtonClickAnimation::OnCreate() { originalLocalScale_ = Node()->LocalScale(); }

void ButtonClickAnimation::OnCheckContent() {
  if (!button_) button_ = GetComponent<Engine::Button>();
}

void ButtonClickAnimation::OnPress(const Engine::PointerPress&) { AnimationDown(); }

void ButtonClickAnimation::OnRelease(const Engine::PointerPress&) { AnimationUp(); }

void ButtonClickAnimation::AnimationDown() {
  isAnimatingDown_ = true;
  isAnimationUpWait_ = false;
  // Without a button there is nothing to gate the press on: it animates.
  const Engine::Button* button = button_.Get();
  if (button == nullptr || button->Interactable()) {
    Engine::Sounds::Ui(*this, tapSound_);
    RunCoroutine(RoutineAnimationDown());
  }
}

void ButtonClickAnimation::AnimationUp() {
  if (isAnimatingDown_) {
    isAnimationUpWait_ = true;
    return;
  }
  RunCoroutine(RoutineAnimationUp());
}

void ButtonClickAnimation::OnDisable() {
  // Disabling only the component leaves its routines running in the engine; the press must not
  // keep scaling a button that has gone back to rest.
  if (!currentCoroutine_.IsNone()) {
    StopRoutine(currentCoroutine_);
    currentCoroutine_ = {};
  }
  Node()->SetLocalScale(originalLocalScale_);
  isAnimationUpWait_ = false;
  EndAnimation();
}

void ButtonClickAnimation::RunCoroutine(Engine::Routine routine) {
  if (!currentCoroutine_.IsNone()) StopRoutine(currentCoroutine_);
  currentCoroutine_ = {};
  // A routine needs an active owner; events only reach active components, but code may call in.
  if (!IsActiveAndEnabled()) return;
  currentCoroutine_ = StartRoutine(std::move(routine));
}

Engine::Routine ButtonClickAnimation::RoutineAnimationDown() {
  StartAnimation();
  const float length = animationCurve_.LastKey().time;
  // elapsedAnimation_ carries on from an interrupted release.
  while (elapsedAnimation_ < length) {
    ApplyScale(animationCurve_.Evaluate(elapsedAnimation_));
    elapsedAnimation_ += FrameTime();
    co_await Engine::WaitFrame{};
  }
  ApplyScale(animationCurve_.LastKey().value);
  isAnimatingDown_ = false;
  if (isAnimationUpWait_) RunCoroutine(RoutineAnimationUp());
}

Engine::Routine ButtonClickAnimation::RoutineAnimationUp() {
  while (elapsedAnimation_ > 0.0f) {
    ApplyScale(animationCurve_.Evaluate(elapsedAnimation_));
    elapsedAnimation_ -= FrameTime();
    co_await Engine::WaitFrame{};
  }
  ApplyScale(animationCurve_.FirstKey().value);
  EndAnimation();
}

void ButtonClickAnimation::ApplyScale(float factor) { Node()->SetLocalScale(originalLocalScale_ * factor); }

float ButtonClickAnimation::FrameTime() const {
  const Engine::TimeState& t = GetWorld()->GetTime();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}

}  // namespace Corvane::UI::Buttons
