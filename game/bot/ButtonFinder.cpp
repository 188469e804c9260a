/*
 * Finds a button's tap point by trial: points inside its rectangle go through the UI's own
 * raycast, and the first whose click target is the button's node is returned. TapPoint supplies
 * the points, ClickTargetAt resolves each one, and TakesClicks decides where the climb through the
 * parents stops. Nothing is kept between calls, so an answer holds only for the layout of that
 * moment.
 */
#include "game/bot/ButtonFinder.h"

#include <algorithm>
#include <array>

#include "engine/core/SceneNode.h"
#include "engine/input/Input.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiVisual.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Corvane::Bot {

namespace {

// A disabled or inactive receiver does not count, so the climb passes it by and goes on to the
// parent.
bool TakesClicks(const Engine::SceneNode* node) {
  for (int i = 0; i < node->ComponentCount(); ++i) {
    const Engine::Component* c = node->GetComponentAt(i);
    if (c->IsActiveAndEnabled() && dynamic_cast<const Engine::ITapReceiver*>(c) != nullptr) return true;
  }
  return false;
}

bool OnScreen(Engine::Vec2 p) {
  const Engine::Vec2 size = Engine::Input::ScreenSize();
  return p.x >= 0.0f && p.y >= 0.0f && p.x < size.x && p.y < size.y;
}

}  // namespace

Engine::SceneNode* ButtonFinder::ClickTargetAt(const Engine::UiSystem& ui, Engine::Vec2 screenPoint) {
  auto hit = ui.Raycast(screenPoint);
  if (!hit) return nullptr;
  // Only the topmost hit is followed: when no node up its chain takes clicks, a button lying
  // beneath it is not found.
  for (Engine::SceneNode* node = hit->graphic->Node(); node != nullptr; node = node->Parent())
    if (TakesClicks(node)) return node;
  return nullptr;
}

std::optional<Engine::Vec2> ButtonFinder::TapPoint(const Engine::UiSystem& ui, const Engine::Button* button) {
  if (button == nullptr || !button->IsInteractable()) return std::nullopt;
  Engine::SceneNode* node = button->Node();
  const auto* rect = node->GetComponent<Engine::UiRect>();
  if (rect == nullptr) return std::nullopt;

  // The rectangle's bounds on the screen (world space of an overlay canvas is screen pixels).
  const std::array<Engine::Vec3, 4> corners = rect->WorldCorners();
  // Starting from a real corner keeps the origin out of the bounds; min and max over all corners
  // make their order irrelevant, as in a rotated rectangle.
  Engine::Vec2 lo{corners[0].x, corners[0].y};
  Engine::Vec2 hi = lo;
  for (const Engine::Vec3& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  // Centre first, then the inner grid from the middle outwards.
  static constexpr std::array<Engine::Vec2, 9> FRACTIONS{{{0.5f, 0.5f},
                                                          {0.3f, 0.5f},
                                                          {0.7f, 0.5f},
                                                          {0.5f, 0.3f},
                                                          {0.5f, 0.7f},
                                                          {0.2f, 0.2f},
                                                          {0.8f, 0.2f},
                                                          {0.2f, 0.8f},
                                                          {0.8f, 0.8f}}};
  for (const Engine::Vec2& f : FRACTIONS) {
    const Engine::Vec2 p{lo.x + (hi.x - lo.x) * f.x, lo.y + (hi.y - lo.y) * f.y};
    // A clickable child takes the click for itself, so a point over it is refused and the next one
    // tried.
    if (OnScreen(p) && ClickTargetAt(ui, p) == node) return p;
  }
  return std::nullopt;
}

}  // namespace Corvane::Bot
