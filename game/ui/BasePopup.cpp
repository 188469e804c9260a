#include "game/ui/BasePopup.h"

#include "engine/audio/SoundSystem.h"

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace Corvane::UI::Common {

ENGINE_REFLECT(BasePopup) {
  type.Base<BaseView>();
  type.Field("closeButton", &BasePopup::closeButton_);
  type.Field("closeAreaButton", &BasePopup::closeAreaButton_);
  type.Field("animator", &BasePopup::animator_);
  type.Field("openSound", &BasePopup::openSound_);
}

int BasePopup::OpenAnimatorBool() {
  static const int id = Engine::Animator::StringToHash("IsOpen");
  return id;
}

void BasePopup::OnCheckContent() {
  if (!animator_) animator_ = Node()->GetComponentInChildren<Engine::Animator>(true);
}

void BasePopup::OnCreate() {
  BaseView::OnCreate();
  if (Engine::Animator* animator = animator_.Get())
    animator->AddEventHandler(START_SHOW_ANIMATION_EVENT, this, &BasePopup::OnStartShowAnimationEvent);
}

void BasePopup::OnEnable() {
  BaseView::OnEnable();
  AttachCloseButtons();
  Show();
}

void BasePopup::OnDestroy() {
  // The buttons may outlive the popup (a close area outside its tree): leave nothing behind
  // that points at it.
  DetachCloseButtons();
  if (Engine::Animator* animator = animator_.Get()) animator->RemoveEventHandlers(this);
  BaseView::OnDestroy();
}

void BasePopup::Show() {
  isShowed_ = true;
  Engine::Sounds::Ui(*this, openSound_);
  closeAfterOpening_ = false;
  RequireAnimator().SetBool(OpenAnimatorBool(), true);
}

void BasePopup::ClosePopup() {
  DetachCloseButtons();
  isShowed_ = false;
  Engine::Animator& animator = RequireAnimator();
  // Dropping the flag before the animator has acted on it would leave it in its hidden state,
  // where no closing animation can start and so nothing would ever destroy the popup.
  if (!openingStarted_) {
    closeAfterOpening_ = true;
    return;
  }
  animator.SetBool(OpenAnimatorBool(), false);
}

Engine::Animator& BasePopup::RequireAnimator() const {
  Engine::Animator* animator = animator_.Get();
  // Without its animation a popup could never close: a template fault, reported where it bites.
  if (animator == nullptr)
    throw Engine::NullReferenceError("The popup '" + Node()->Name() + "' has no animator to open and close it.");
  return *animator;
}

void BasePopup::OnStartShowAnimationEvent() {
  openingStarted_ = true;
  if (closeAfterOpening_) {
    closeAfterOpening_ = false;
    RequireAnimator().SetBool(OpenAnimatorBool(), false);
    return;
  }
  if (isShowed_) return;
  if (Engine::World* world = GetWorld(); world != nullptr && !Node()->IsDestroyQueued()) world->Destroy(Node());
}

void BasePopup::AttachCloseButtons() {
  // Enabled again without having closed: keep one listener per button, not two.
  DetachCloseButtons();
  if (Engine::Button* button = closeButton_.Get()) button->OnClick.Subscribe(this, &BasePopup::ClosePopup);
  if (Engine::Button* button = closeAreaButton_.Get()) button->OnClick.Subscribe(this, &BasePopup::ClosePopup);
}

void BasePopup::DetachCloseButtons() {
  if (Engine::Button* button = closeButton_.Get())
    while (button->OnClick.Unsubscribe(this, &BasePopup::ClosePopup)) {
    }
  if (Engine::Button* button = closeAreaButton_.Get())
    while (button->OnClick.Unsubscribe(this, &BasePopup::ClosePopup)) {
    }
}

}  // namespace Corvane::UI::Common
