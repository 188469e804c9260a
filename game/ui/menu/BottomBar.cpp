/*
 * Binds two buttons to member handlers on creation, and the handlers pass each press to whichever
 * callback Setup stored last.
 */
#include "game/ui/menu/BottomBar.h"

#include "engine/ui/Button.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(BottomBar) {
  type.Base<Common::BaseView>();
  type.Field("weaponTabButton", &BottomBar::weaponTabButton_);
  type.Field("mainMenuTabButton", &BottomBar::mainMenuTabButton_);
}

void BottomBar::OnCreate() {
  AddOnEnableSubscription(weaponTabButton_.Get(), this, &BottomBar::WeaponTabButtonOnClick);
  AddOnEnableSubscription(mainMenuTabButton_.Get(), this, &BottomBar::MainMenuTabButtonOnClick);
}

void BottomBar::Setup(std::function<void()> showWeaponTab, std::function<void()> showMainMenuTab) {
  // Setup may be called again: the buttons are bound to the handlers, not to these functions, so
  // replacing them needs no new subscription.
  showWeaponTab_ = std::move(showWeaponTab);
  showMainMenuTab_ = std::move(showMainMenuTab);
}

void BottomBar::WeaponTabButtonOnClick() {
  if (showWeaponTab_) showWeaponTab_();
}

void BottomBar::MainMenuTabButtonOnClick() {
  if (showMainMenuTab_) showMainMenuTab_();
}

}  // namespace Corvane::UI::Components
