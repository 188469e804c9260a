/*
 * Passes tab presses to two callbacks and recolours the buttons to show which tab is open.
 * OnCreate records the authored colours that MarkOpen later restores, so it has to run first.
 */
#include "game/ui/menu/BottomBar.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(BottomBar) {
  type.Base<Common::BaseView>();
  type.Field("weaponTabButton", &BottomBar::weaponTabButton_);
  type.Field("mainMenuTabButton", &BottomBar::mainMenuTabButton_);
  type.Field("idleColor", &BottomBar::idleColor_);
}

namespace {

// Gives null for an unset button or one without an image; callers then skip the colour and carry
// on.
Engine::Image* ImageOf(Engine::Button* button) {
  return button != nullptr ? button->Node()->GetComponent<Engine::Image>() : nullptr;
}

}  // namespace

void BottomBar::MarkOpen(bool weaponTab) {
  weaponTabMarked_ = weaponTab;
  if (Engine::Image* image = ImageOf(weaponTabButton_.Get())) image->SetColor(weaponTab ? weaponColor_ : idleColor_);
  if (Engine::Image* image = ImageOf(mainMenuTabButton_.Get())) image->SetColor(weaponTab ? idleColor_ : mainColor_);
}

void BottomBar::OnCreate() {
  // Read before MarkOpen paints over the images, or a dimmed colour could be recorded as the
  // button's own.
  if (Engine::Image* image = ImageOf(weaponTabButton_.Get())) weaponColor_ = image->Color();
  if (Engine::Image* image = ImageOf(mainMenuTabButton_.Get())) mainColor_ = image->Color();
  AddOnEnableSubscription(weaponTabButton_.Get(), this, &BottomBar::WeaponTabButtonOnClick);
  AddOnEnableSubscription(mainMenuTabButton_.Get(), this, &BottomBar::MainMenuTabButtonOnClick);
}

void BottomBar::Setup(std::function<void()> showWeaponTab, std::function<void()> showMainMenuTab) {
  showWeaponTab_ = std::move(showWeaponTab);
  showMainMenuTab_ = std::move(showMainMenuTab);
}

// Calling an empty std::function throws, so the callback is tested first. That also lets Setup be
// given an empty one.
void BottomBar::WeaponTabButtonOnClick() {
  if (showWeaponTab_) showWeaponTab_();
}

void BottomBar::MainMenuTabButtonOnClick() {
  if (showMainMenuTab_) showMainMenuTab_();
}

}  // namespace Corvane::UI::Components
