#include "engine/ui/Button.h"

#include "engine/ui/UiGroup.h"

namespace Engine {

ENGINE_REFLECT(Button) { type.Field("interactable", &Button::interactable_); }

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressCount_ = 0;
}

bool Button::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && UiGroup::AllowsInteraction(Node());
}

void Button::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) ++pressCount_;
}

void Button::OnPointerUp(const PointerEventData&) {
  if (pressCount_ > 0) --pressCount_;
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) OnClick.Raise();
}

}  // namespace Engine
