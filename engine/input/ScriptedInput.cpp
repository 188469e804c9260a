/*
 * Turns scripted calls into input events. A finger call checks and updates the record of fingers
 * that are down, then appends its event to a queue that Poll hands over in call order. The record
 * changes at once while the events wait for the next poll, so IsDown can run ahead of what the
 * game sees. Keys and mouse buttons are queued without such a check.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Engine {

ScriptedInput& ScriptedInput::Install(World& world) {
  if (InputSystem::Of(&world) != nullptr) throw InvalidOperationError("The world already has an input system");
  auto backend = std::make_unique<ScriptedInput>();
  // Taken before the move empties `backend`; moving a unique_ptr leaves the object in place, so
  // the reference stays good while the script lives.
  ScriptedInput& script = *backend;
  world.AddSystem<InputSystem>(world, std::move(backend));
  return script;
}

// Appends after whatever `out` already holds; clearing the queue keeps an event from being
// delivered twice.
void ScriptedInput::Poll(std::vector<InputEvent>& out) {
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

ScriptedInput::Finger* ScriptedInput::Find(int id) {
  for (Finger& f : down_)
    if (f.id == id) return &f;
  return nullptr;
}

const ScriptedInput::Finger* ScriptedInput::Find(int id) const {
  for (const Finger& f : down_)
    if (f.id == id) return &f;
  return nullptr;
}

// The reference points into down_, so it must not be kept across a press or release.
ScriptedInput::Finger& ScriptedInput::Require(int id, const char* action) {
  Finger* f = Find(id);
  if (f == nullptr) throw InvalidOperationError(std::string("Cannot ") + action + " finger " + std::to_string(id) + ": it is not down");
  return *f;
}

void ScriptedInput::Press(Vec2 position, int fingerId) {
  if (Find(fingerId) != nullptr)
    throw InvalidOperationError("Cannot press finger " + std::to_string(fingerId) + ": it is already down");
  down_.push_back({fingerId, position});
  queue_.push_back(InputEvent::Finger(InputEventType::FingerDown, fingerId, position));
}

void ScriptedInput::MoveTo(Vec2 position, int fingerId) {
  Require(fingerId, "move").position = position;
  queue_.push_back(InputEvent::Finger(InputEventType::FingerMove, fingerId, position));
}

// The delta builds on the recorded position: from {100, 50}, two calls with {10, 0} before a poll
// queue moves to {110, 50} and {120, 50}.
void ScriptedInput::MoveBy(Vec2 delta, int fingerId) { MoveTo(Require(fingerId, "move").position + delta, fingerId); }

void ScriptedInput::Release(int fingerId) {
  // Copied, because erasing the finger would leave Require's reference dangling.
  Vec2 position = Require(fingerId, "release").position;
  std::erase_if(down_, [fingerId](const Finger& f) { return f.id == fingerId; });
  queue_.push_back(InputEvent::Finger(InputEventType::FingerUp, fingerId, position));
}

void ScriptedInput::Cancel(int fingerId) {
  Require(fingerId, "cancel");
  std::erase_if(down_, [fingerId](const Finger& f) { return f.id == fingerId; });
  queue_.push_back(InputEvent::Finger(InputEventType::FingerCancel, fingerId, {}));
}

void ScriptedInput::Tap(Vec2 position, int fingerId) {
  Press(position, fingerId);
  Release(fingerId);
}

bool ScriptedInput::IsDown(int fingerId) const { return Find(fingerId) != nullptr; }

Vec2 ScriptedInput::FingerPosition(int fingerId) const {
  const Finger* f = Find(fingerId);
  if (f == nullptr) throw InvalidOperationError("Finger " + std::to_string(fingerId) + " is not down");
  return f->position;
}

void ScriptedInput::KeyDown(KeyboardKey key) { queue_.push_back(InputEvent::Key(InputEventType::KeyDown, key)); }
void ScriptedInput::KeyUp(KeyboardKey key) { queue_.push_back(InputEvent::Key(InputEventType::KeyUp, key)); }

void ScriptedInput::MouseMove(Vec2 position) {
  mousePosition_ = position;
  queue_.push_back(InputEvent::Mouse(InputEventType::MouseMove, 0, position));
}
// Button events carry the position last given to MouseMove.
void ScriptedInput::MouseDown(int button) {
  queue_.push_back(InputEvent::Mouse(InputEventType::MouseDown, button, mousePosition_));
}
void ScriptedInput::MouseUp(int button) {
  queue_.push_back(InputEvent::Mouse(InputEventType::MouseUp, button, mousePosition_));
}

// Forgets the fingers without queuing an up or cancel for them; releasing one afterwards throws
// until it is pressed anew.
void ScriptedInput::LoseFocus() {
  down_.clear();
  queue_.push_back({InputEventType::FocusLost, 0, {}, KeyboardKey::None});
}

}  // namespace Engine
