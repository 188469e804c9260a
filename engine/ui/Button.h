#pragma once
// Button: a pressable control. It raises OnClick when a press that began on it is released on
// it, while it is interactable (its own flag and every UI group above it), active and
// enabled. The pointer finds it through any graphic on its node or below it; a graphic above
// it, even a non-interactable button, keeps the press from reaching it.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class Button final : public Component, public IPressReceiver, public IReleaseReceiver, public ITapReceiver {
 public:
  ENGINE_REFLECTED(Button);

  Event<> OnClick;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Its own flag, the UI groups above it, and being active and enabled.
  bool IsInteractable() const;
  // A pointer is down on it (a press that began while it was interactable and has not lifted).
  bool IsPressed() const { return pressCount_ > 0; }

  void OnPress(const PointerPress& data) override;
  void OnRelease(const PointerPress& data) override;
  void OnTap(const PointerPress& data) override;
  void OnDisable() override { pressCount_ = 0; }

 private:
  bool interactable_ = true;
  int pressCount_ = 0;
};

}  // namespace Engine
