/*
 * Forwards a button press to the callback stored by Setup, which is looked up at each press and so
 * may be set or replaced after OnCreate has subscribed.
 */
#include "game/ui/weapontab/ChangeWeaponButton.h"

namespace Corvane::UI::Buttons {

ENGINE_REFLECT(ChangeWeaponButton) {
  type.Base<Common::BaseView>();
  type.Field("button", &ChangeWeaponButton::button_);
}

void ChangeWeaponButton::OnCreate() {
  BaseView::OnCreate();
  AddOnEnableSubscription(button_.Get(), this, &ChangeWeaponButton::ButtonOnClick);
}

void ChangeWeaponButton::ButtonOnClick() {
  if (choosePlateAction_) choosePlateAction_();
}

}  // namespace Corvane::UI::Buttons
