#pragma once
// BottomBar: the tab switcher along the bottom of the menu screen, one button for the main tab
// and one for the weapon tab. It only forwards the presses; the menu screen decides what a tab
// switch does. A press before Setup reaches nobody.
#include <functional>

#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "game/ui/BaseView.h"

namespace Engine {
class Button;
}

namespace Corvane::UI::Components {

class BottomBar : public Common::BaseView {
  ENGINE_REFLECTED(BottomBar);

 public:
  void Setup(std::function<void()> showWeaponTab, std::function<void()> showMainMenuTab);

  Engine::Button* WeaponTabButton() const { return weaponTabButton_.Get(); }
  Engine::Button* MainMenuTabButton() const { return mainMenuTabButton_.Get(); }

  void OnCreate() override;

 private:
  void WeaponTabButtonOnClick();
  void MainMenuTabButtonOnClick();

  Engine::Ref<Engine::Button> weaponTabButton_;
  Engine::Ref<Engine::Button> mainMenuTabButton_;
  std::function<void()> showWeaponTab_;
  std::function<void()> showMainMenuTab_;
};

}  // namespace Corvane::UI::Components
