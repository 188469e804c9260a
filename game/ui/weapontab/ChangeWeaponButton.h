#pragma once
// ChangeWeaponButton: a change button as a view of its own, calling its callback when pressed
// while the view is enabled. The weapon tab's change buttons are plain buttons wired by the tab;
// this is for layouts that keep the choice of plate with the button.
#include <functional>

#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseView.h"

namespace Corvane::UI::Buttons {

class ChangeWeaponButton : public Common::BaseView {
  ENGINE_REFLECTED(ChangeWeaponButton);

 public:
  void Setup(std::function<void()> callback) { choosePlateAction_ = std::move(callback); }
  Engine::Button* GetButton() const { return button_.Get(); }

  void OnCreate() override;

 private:
  void ButtonOnClick();

  Engine::Ref<Engine::Button> button_;
  std::function<void()> choosePlateAction_;
};

}  // namespace Corvane::UI::Buttons
