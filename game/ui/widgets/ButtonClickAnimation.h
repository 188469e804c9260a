#pragma once
// ButtonClickAnimation: the press feedback of a button. While the finger is down the node's
// scale runs forward along animationCurve (its last key's time is the press length); when the
// finger lifts, the same curve runs backwards to its first key. A tap shorter than the curve
// still plays the whole press before the release starts, and a press during the release picks
// up from where the release had got to, so the button never jumps.
//
// Placed on a button's node in content; the pointer router delivers the pointer events.
#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

namespace Corvane::UI::Buttons {

class ButtonClickAnimation : public Engine::Component, public Engine::IPressReceiver, public Engine::IReleaseReceiver {
  ENGINE_REFLECTED(ButtonClickAnimation);

 public:
  void OnPress(const Engine::PointerPress& data) override;
  void OnRelease(const Engine::PointerPress& data) override;

  // A press: animates towards the pressed scale when the button is interactable; on a
  // non-interactable button it only marks the press.
  void AnimationDown();
  // A release: waits for a running press animation to finish, then animates back to rest.
  void AnimationUp();

  void OnCreate() override;
  void OnDisable() override;
  // Takes the button of its own node when content leaves the field empty.
  void OnCheckContent() override;

  const Engine::Curve& AnimationCurve() const { return animationCurve_; }
  void SetAnimationCurve(Engine::Curve curve) { animationCurve_ = std::move(curve); }
  Engine::Button* GetButton() const { return button_.Get(); }
  void SetButton(Engine::Button* button) { button_ = button; }

  const Engine::Vec3& OriginalLocalScale() const { return originalLocalScale_; }
  float ElapsedAnimation() const { return elapsedAnimation_; }
  bool IsAnimatingDown() const { return isAnimatingDown_; }
  bool IsAnimationUpWait() const { return isAnimationUpWait_; }

 protected:
  // When a press animation starts.
  virtual void StartAnimation() {}
  // When a release animation ends, and when the component is disabled.
  virtual void EndAnimation() {}

  Engine::Vec3 originalLocalScale_ = Engine::Vec3::One();

 private:
  void RunCoroutine(Engine::Routine routine);
  Engine::Routine RoutineAnimationDown();
  Engine::Routine RoutineAnimationUp();
  void ApplyScale(float factor);
  float FrameTime() const;

  Engine::Curve animationCurve_ = Engine::Curve::Linear(0.0f, 1.0f, 0.1f, 0.9f);
  Engine::Ref<Engine::Button> button_;
  Engine::SoundRef tapSound_;

  float elapsedAnimation_ = 0.0f;
  Engine::RoutineHandle currentCoroutine_;
  bool isAnimatingDown_ = false;
  bool isAnimationUpWait_ = false;
};

}  // namespace Corvane::UI::Buttons
