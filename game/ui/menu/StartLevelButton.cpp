/*
 * Passes a stored level number to a stored callback on each click, with the click subscription
 * held from OnCreate to OnDestroy through a token.
 */
#include "game/ui/menu/StartLevelButton.h"

#include "engine/ui/Button.h"

ENGINE_REFLECT(StartLevelButton) {
  type.Field("button", &StartLevelButton::button_);
  type.Field("levelNumber", &StartLevelButton::levelNumber_);
}

void StartLevelButton::OnCreate() {
  if (Engine::Button* button = button_.Get()) clickToken_ = button->OnClick.Subscribe([this] { OnButtonClicked(); });
}

void StartLevelButton::OnDestroy() {
  // The button may live on another node and outlive this component.
  if (Engine::Button* button = button_.Get(); button != nullptr && clickToken_ != 0) button->OnClick.Unsubscribe(clickToken_);
  // Zero stands for no subscription, which is also the token's value when OnCreate found no
  // button.
  clickToken_ = 0;
}

void StartLevelButton::Setup(int levelNm, std::function<void(int)> callback) {
  levelNumber_ = levelNm;
  onButtonCallback_ = std::move(callback);
}

void StartLevelButton::OnButtonClicked() {
  if (onButtonCallback_) onButtonCallback_(levelNumber_);
}
