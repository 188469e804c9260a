#include "game/ui/BaseDialogPopup.h"

#include "engine/ui/Button.h"

namespace Corvane::UI::Common {

ENGINE_REFLECT(BaseDialogPopup) {
  type.Base<BasePopup>();
  type.Field("okButton", &BaseDialogPopup::okButton_);
  type.Field("cancelButton", &BaseDialogPopup::cancelButton_);
}

void BaseDialogPopup::OnCreate() {
  BasePopup::OnCreate();
  // A dialog without one of the two buttons is still a dialog: it only loses that way out.
  if (okButton_) AddOnEnableSubscription(okButton_.Get(), this, &BaseDialogPopup::OnOkButtonClicked);
  if (cancelButton_) AddOnEnableSubscription(cancelButton_.Get(), this, &BaseDialogPopup::OnCancelButtonClicked);
}

// A dialog answers once per showing: presses during the closing animation, or a second Close(),
// change nothing.
void BaseDialogPopup::OnOkButtonClicked() {
  if (!IsShowed()) return;
  choiceDialogIsConfirmed_ = true;
  ClosePopup();
}

void BaseDialogPopup::OnCancelButtonClicked() {
  if (!IsShowed()) return;
  choiceDialogIsConfirmed_ = false;
  ClosePopup();
}

void BaseDialogPopup::ClosePopup() {
  if (!IsShowed()) return;
  BasePopup::ClosePopup();
  if (choiceDialogIsConfirmed_)
    ClosePopupWithConfirmation();
  else
    ClosePopupWithСancellation();
}

}  // namespace Corvane::UI::Common
