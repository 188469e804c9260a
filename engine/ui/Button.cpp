/*
 * Counts the pointers held down on a control and turns taps into clicks, ignoring new presses and
 * taps while it is not interactable.
 */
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

void Button::OnPress(const PointerPress&) {
  if (IsInteractable()) ++pressCount_;
}

void Button::OnRelease(const PointerPress&) {
  // Disabling may have cleared the count mid-press, so a late release must not take it below zero.
  if (pressCount_ > 0) --pressCount_;
}

void Button::OnTap(const PointerPress&) {
  if (IsInteractable()) OnClick.Raise();
}

}  // namespace Engine
