#pragma once
// BasePopup: a view shown over the current screen. Each showing is a fresh instance made by the
// ScreenController; it opens as soon as it is enabled, and after Close() it plays its closing
// animation and destroys itself when that animation ends.
//
// The popup's animator drives the cycle through the bool parameter "IsOpen" (true opens, false
// closes). Its animation raises the event "OnStartShowAnimationEvent" once when the show
// animation starts (the popup is open: nothing happens) and once more when the closing
// animation ends (the popup is closed: its node is destroyed). A popup whose animation never
// raises the second event stays in the scene.
//
// A popup closed before its opening animation has begun (Close() in the frame ShowPopup made
// it) keeps "IsOpen" true until the opening's event arrives and only then lets it fall: the
// animator never sees the flag flicker, so it still goes through opening and closing and the
// popup still destroys itself. IsShowed is false from the Close() on all the same.
//
// The close button and the close area both run ClosePopup, the overridable close, while the
// popup is open; either may be left unset in a template that has no such button.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/core/Ref.h"
#include "game/ui/BaseView.h"

namespace Engine {
class Button;
}

namespace Corvane::UI::Common {

class BasePopup : public BaseView {
 public:
  ENGINE_REFLECTED(BasePopup);

  // The name of the animation event that starts the show animation and ends the closing one.
  static constexpr std::string_view START_SHOW_ANIMATION_EVENT = "OnStartShowAnimationEvent";

  // The animator id of the bool parameter "IsOpen".
  static int OpenAnimatorBool();

  // Whether the popup is open (shown and not yet closed).
  bool IsShowed() const { return isShowed_; }

  // Closes the popup: the closing animation plays, then the popup destroys itself.
  void Close() { ClosePopup(); }

  // Raised by the popup's animation; see above.
  virtual void OnStartShowAnimationEvent();

  Engine::Animator* GetAnimator() const { return animator_.Get(); }
  Engine::Button* CloseButton() const { return closeButton_.Get(); }
  Engine::Button* CloseAreaButton() const { return closeAreaButton_.Get(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  // Fills a missing animator from the popup's node or its children.
  void OnCheckContent() override;

 protected:
  BasePopup() = default;

  void SetIsShowed(bool value) { isShowed_ = value; }
  // Opens: IsShowed becomes true and the opening animation plays.
  virtual void Show();
  // Closes: the close buttons stop listening, IsShowed becomes false and the closing animation
  // plays. The node stays active until the animation's event destroys it.
  virtual void ClosePopup();

  Engine::Ref<Engine::Button> closeAreaButton_;
  Engine::Ref<Engine::Animator> animator_;

 private:
  Engine::Animator& RequireAnimator() const;
  void AttachCloseButtons();
  void DetachCloseButtons();

  Engine::Ref<Engine::Button> closeButton_;
  Engine::SoundRef openSound_;
  bool isShowed_ = false;
  // The animation has raised its event at least once: the opening has begun.
  bool openingStarted_ = false;
  // Closed before the opening began: "IsOpen" falls at the opening's event.
  bool closeAfterOpening_ = false;
};

}  // namespace Corvane::UI::Common
