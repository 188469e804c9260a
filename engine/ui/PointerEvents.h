#pragma once
// Pointer events: what the pointer router tells components about presses on the UI. A component
// takes an event by implementing the handler interface; the event goes to the first node, from
// the topmost graphic under the pointer upwards, that has an active, enabled component taking
// it, and to every such component on that node (a button and its press animation alike).
//
//   down  when a finger (or the mouse) presses;
//   up    when it lifts or is canceled, to the node that took the down, wherever it lifts;
//   click when it lifts over the same click handler it pressed on (not after a cancel).
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Vec2.h"

namespace Engine {

struct PointerPress {
  int pointerId = 0;            // finger id; the mouse is Input::MOUSE_POINTER_ID
  Vec2 position;                // screen pixels from the lower-left corner
  Vec2 pressPosition;           // where this press began
  Ref<SceneNode> pressTarget;   // the node that took the press
  Ref<SceneNode> hitNode;       // the node of the topmost graphic under the pointer now
};

class IPressReceiver {
 public:
  virtual ~IPressReceiver() = default;
  virtual void OnPress(const PointerPress& data) = 0;
};

class IReleaseReceiver {
 public:
  virtual ~IReleaseReceiver() = default;
  virtual void OnRelease(const PointerPress& data) = 0;
};

class ITapReceiver {
 public:
  virtual ~ITapReceiver() = default;
  virtual void OnTap(const PointerPress& data) = 0;
};

}  // namespace Engine
