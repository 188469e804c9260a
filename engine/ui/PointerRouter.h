#pragma once
// PointerRouter: turns the frame's touches (and the mouse, when it is not already acting as a
// finger) into pointer down, up and click events on UI components; see PointerEvents.h for the
// routing rules. It belongs to the UI system, which runs it at the start of every frame, so
// handlers run before the frame's updates.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Vec2.h"

namespace Engine {

class InputState;
class UiSystem;
class World;

class PointerRouter {
 public:
  PointerRouter(World& world, UiSystem& ui) : world_(world), ui_(ui) {}

  void Process(const InputState& input);
  // Whether a press of this pointer is being tracked (it went down and has not lifted).
  bool IsPressing(int pointerId) const;
  // The node that took this pointer's press, or nullptr.
  SceneNode* PressTarget(int pointerId) const;
  // Drops every press without sending ups (for resets between tests or levels).
  void Clear() { presses_.clear(); }

  // The first node from `node` upwards with an active, enabled component implementing I.
  template <class I>
  static SceneNode* FindHandlerNode(SceneNode* node);

 private:
  struct Press {
    int pointerId;
    Vec2 pressPosition;
    Ref<SceneNode> pressTarget;
    Ref<SceneNode> clickTarget;
  };

  void BeginPress(int pointerId, Vec2 position);
  void EndPress(int pointerId, Vec2 position, bool canClick);
  SceneNode* HitNode(Vec2 position) const;

  World& world_;
  UiSystem& ui_;
  std::vector<Press> presses_;
};

template <class I>
SceneNode* PointerRouter::FindHandlerNode(SceneNode* node) {
  for (SceneNode* n = node; n != nullptr; n = n->Parent())
    for (int i = 0; i < n->ComponentCount(); ++i) {
      Component* c = n->GetComponentAt(i);
      if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c) != nullptr) return n;
    }
  return nullptr;
}

}  // namespace Engine
