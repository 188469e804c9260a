#include "game/ui/popups/PausePopup.h"

#include "engine/ui/Button.h"

namespace Corvane::UI::Popups {

ENGINE_REFLECT(PausePopup) {
  type.Base<Common::BasePopup>();
  type.Field("resumeButton", &PausePopup::resumeButton_);
  type.Field("leaveButton", &PausePopup::leaveButton_);
}

void PausePopup::OnCreate() {
  BasePopup::OnCreate();
  AddOnEnableSubscription(resumeButton_.Get(), this, &PausePopup::ResumeButtonOnClick);
  AddOnEnableSubscription(leaveButton_.Get(), this, &PausePopup::LeaveButtonOnClick);
}

void PausePopup::ResumeButtonOnClick() { Choose(Resumed); }

void PausePopup::LeaveButtonOnClick() { Choose(LeaveChosen); }

void PausePopup::ClosePopup() {
  // Closed from outside (the shade, or the opener) without a choice: that is a resume.
  Choose(Resumed);
}

void PausePopup::Choose(Engine::Event<>& choice) {
  if (chosen_) return;
  chosen_ = true;
  BasePopup::ClosePopup();
  choice.Raise();
}

}  // namespace Corvane::UI::Popups
