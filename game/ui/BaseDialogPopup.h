#pragma once
// BaseDialogPopup: a popup that asks the player to confirm or cancel. OK confirms, Cancel
// cancels, and any other way of closing (the close button, the close area, Close()) counts as a
// cancellation unless OK was pressed first. The choice is handed on once per showing, after the
// popup has started closing, so a derived dialog may open the next popup from
// ClosePopupWithConfirmation.
//
// The cancellation handler's name is spelt with a Cyrillic capital Es (U+0421) as the first
// letter of "Сancellation": dialogs written against it must use the same spelling.
#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "game/ui/BasePopup.h"

namespace Corvane::UI::Common {

class BaseDialogPopup : public BasePopup {
 public:
  ENGINE_REFLECTED(BaseDialogPopup);

  bool ChoiceDialogIsConfirmed() const { return choiceDialogIsConfirmed_; }
  Engine::Button* OkButton() const { return okButton_.Get(); }
  Engine::Button* CancelButton() const { return cancelButton_.Get(); }

  void OnCreate() override;

 protected:
  BaseDialogPopup() = default;

  virtual void OnCancelButtonClicked();
  virtual void OnOkButtonClicked();
  virtual void ClosePopupWithConfirmation() = 0;
  virtual void ClosePopupWithСancellation() = 0;

  void ClosePopup() override;

  Engine::Ref<Engine::Button> okButton_;

 private:
  Engine::Ref<Engine::Button> cancelButton_;
  bool choiceDialogIsConfirmed_ = false;
};

}  // namespace Corvane::UI::Common
