#pragma once
// A raw device event as a back end delivers it: what happened, in arrival order. The input
// system turns the events of a frame into the per-frame state game code reads.
#include "engine/input/KeyboardKey.h"
#include "engine/math/Vec2.h"

namespace Engine {

enum class InputEventType {
  FingerDown,    // id = finger, position
  FingerMove,    // id = finger, position
  FingerUp,      // id = finger, position
  FingerCancel,  // id = finger
  MouseMove,     // position
  MouseDown,     // id = button (0 left, 1 right, 2 middle), position
  MouseUp,       // id = button, position
  KeyDown,       // key (a held key's repeats may arrive as more KeyDowns; they are ignored)
  KeyUp,         // key
  FocusLost,     // the window lost focus: every finger is canceled, every key and button released
};

struct InputEvent {
  InputEventType type = InputEventType::FingerDown;
  int id = 0;
  Vec2 position;  // pixels from the bottom-left corner of the screen
  KeyboardKey key = KeyboardKey::None;

  static InputEvent Finger(InputEventType type, int fingerId, Vec2 position) { return {type, fingerId, position, KeyboardKey::None}; }
  static InputEvent Mouse(InputEventType type, int button, Vec2 position) { return {type, button, position, KeyboardKey::None}; }
  static InputEvent Key(InputEventType type, KeyboardKey key) { return {type, 0, {}, key}; }
};

}  // namespace Engine
