#pragma once
// Input: static access to the current world's input for game code, in the terms game code
// thinks in. Reads come from the InputSystem of World::Current(); a world without one (a test
// that does not care about input) reads as a device nobody touches.
//
//   if (Engine::Input::TouchCount() > 0 && Engine::Input::GetTouch(0).phase == TouchPhase::Began) ...
//   if (Engine::Input::GetKey(Engine::KeyboardKey::U)) ...
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyboardKey.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

namespace Engine {

class Input {
 public:
  static constexpr int MOUSE_POINTER_ID = InputState::MOUSE_POINTER_ID;

  // The state behind the facade (an empty one without an input system).
  static const InputState& State();

  // --- touches ---
  static int TouchCount() { return State().TouchCount(); }
  // IndexOutOfRangeError outside 0..TouchCount()-1.
  static Touch GetTouch(int index) { return State().GetTouch(index); }
  static const std::vector<Touch>& Touches() { return State().Touches(); }

  // --- pointer: the first finger, or the mouse ---
  static Vec2 PointerPosition() { return State().PointerPosition(); }
  static int PointerId() { return State().PointerId(); }
  static bool GetPointer() { return State().GetPointer(); }
  static bool GetPointerDown() { return State().GetPointerDown(); }
  static bool GetPointerUp() { return State().GetPointerUp(); }

  // --- mouse ---
  static Vec2 MousePosition() { return State().MousePosition(); }
  static bool GetMouseButton(int button) { return State().GetMouseButton(button); }
  static bool GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
  static bool GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }

  // --- keyboard: held, pressed this frame, released this frame ---
  static bool GetKey(KeyboardKey key) { return State().GetKey(key); }
  static bool GetKeyDown(KeyboardKey key) { return State().GetKeyDown(key); }
  static bool GetKeyUp(KeyboardKey key) { return State().GetKeyUp(key); }
  static bool AnyKey() { return State().AnyKey(); }

  // --- screen ---
  static int ScreenWidth() { return Screen::Width(); }
  static int ScreenHeight() { return Screen::Height(); }
  static Vec2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }
  // Dots per inch; 0 when the platform does not know.
  static float ScreenDpi() { return Screen::Dpi(); }
  // The part of the screen free of notches and rounded corners, in pixels from the bottom-left.
  static SafeArea GetSafeArea() { return Screen::GetSafeArea(); }
};

}  // namespace Engine
