#pragma once
// ButtonFinder: where a finger has to tap to press a given button, found the way the UI finds
// the target of a press — the topmost pointer-taking graphic under the point, then the nearest
// node at or above it that takes clicks. The button's centre is tried first, then a grid of
// points inside its rectangle, so a label or an icon sitting on top of part of a button does
// not hide it. No point means the tap cannot reach the button now (hidden, not interactable,
// covered by something else, or off the screen).
#include <optional>

#include "engine/math/Vec2.h"

namespace Engine {
class Button;
class SceneNode;
class UiSystem;
}  // namespace Engine

namespace Corvane::Bot {

class ButtonFinder {
 public:
  // A screen point (pixels from the bottom-left) at which a tap clicks `button`.
  static std::optional<Engine::Vec2> TapPoint(const Engine::UiSystem& ui, const Engine::Button* button);
  // The node that would receive the click of a tap at `screenPoint`, or nullptr.
  static Engine::SceneNode* ClickTargetAt(const Engine::UiSystem& ui, Engine::Vec2 screenPoint);
  // Whether a press at `screenPoint` would land on any clickable control (the bot keeps its
  // steering finger off those).
  static bool IsOverControl(const Engine::UiSystem& ui, Engine::Vec2 screenPoint) {
    return ClickTargetAt(ui, screenPoint) != nullptr;
  }
};

}  // namespace Corvane::Bot
