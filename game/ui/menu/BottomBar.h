#pragma once
// BottomBar: the tab switcher along the bottom of the menu screen, one button for the main tab
// and one for the weapon tab. It only forwards the presses; the menu screen decides what a tab
// switch does. A press before Setup reaches nobody. The button of the open tab keeps its own
// colour; the other one is dimmed to idleColor (MarkOpen, from the menu screen).
#include <functional>

#include "engine/assets/Reflection.h"
#include "engine/math/Rgba.h"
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

  // Marks the weapon tab's button (true) or the main tab's as the open one.
  void MarkOpen(bool weaponTab);
  bool IsWeaponTabMarked() const { return weaponTabMarked_; }
  const Engine::Rgba& IdleColor() const { return idleColor_; }

  void OnCreate() override;

 private:
  void WeaponTabButtonOnClick();
  void MainMenuTabButtonOnClick();

  Engine::Ref<Engine::Button> weaponTabButton_;
  Engine::Ref<Engine::Button> mainMenuTabButton_;
  std::function<void()> showWeaponTab_;
  std::function<void()> showMainMenuTab_;
  Engine::Rgba idleColor_{0.33f, 0.37f, 0.55f, 1.0f};
  // The buttons' authored colours, taken at creation.
  Engine::Rgba weaponColor_;
  Engine::Rgba mainColor_;
  bool weaponTabMarked_ = false;
};

}  // namespace Corvane::UI::Components
