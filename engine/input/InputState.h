#pragma once
// InputState: the per-frame view of the devices, built from the raw events of each frame.
//
// Phases and edges are derived here, once, for every back end:
//   - a finger is Began in the frame it touches down, Moved or Stationary in later frames (by
//     whether its position changed during the frame), Ended or Canceled in the frame it lifts,
//     and gone the frame after;
//   - a key or mouse button is "down" in the frame it is pressed, held until released, "up" in
//     the frame it is released.
// Every press is seen for at least one frame: a release that arrives in the same frame as its
// press (a quick tap between two frames) is carried over to the next frame, together with the
// later events of that finger, key or button, so the order of events is kept.
//
// The mouse acts as a finger by default (desktop play: the left button is finger
// MOUSE_POINTER_ID); the pointer is the first touch if there is one, else the mouse.
#include <optional>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyboardKey.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

namespace Engine {

class InputState {
 public:
  static constexpr int MOUSE_POINTER_ID = -1;
  static constexpr int MOUSE_BUTTON_COUNT = 3;

  // Starts the next frame with the events that arrived since the previous one, oldest first.
  void BeginFrame(const std::vector<InputEvent>& events);
  // Forgets every finger, key and button, and any carried-over events.
  void Reset();

  // --- touches, in the order the fingers touched down ---
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const std::vector<Touch>& Touches() const { return touches_; }
  // IndexOutOfRangeError outside 0..TouchCount()-1.
  const Touch& GetTouch(int index) const;
  const Touch* FindTouch(int fingerId) const;

  // --- keyboard ---
  bool GetKey(KeyboardKey key) const;      // held
  bool GetKeyDown(KeyboardKey key) const;  // pressed this frame
  bool GetKeyUp(KeyboardKey key) const;    // released this frame
  bool AnyKey() const { return !keysHeld_.empty(); }

  // --- mouse (buttons 0 left, 1 right, 2 middle; others are never pressed) ---
  Vec2 MousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // --- pointer: the first touch, else the mouse ---
  Vec2 PointerPosition() const { return pointerPosition_; }
  int PointerId() const { return pointerId_; }
  bool GetPointer() const { return pointerHeld_; }
  bool GetPointerDown() const { return pointerDown_; }
  bool GetPointerUp() const { return pointerUp_; }

  // When on (the default), the left mouse button drives finger MOUSE_POINTER_ID. Turning it off
  // while that finger is down cancels the finger in the next frame.
  bool MouseAsTouch() const { return mouseAsTouch_; }
  void SetMouseAsTouch(bool on);

 private:
  enum class Channel { Finger, Key, Mouse };
  struct Finger {
    Touch touch;
    Vec2 frameStart;
    bool beganThisFrame = false;
    std::optional<TouchPhase> ending;
  };

  void Apply(const InputEvent& e);
  bool MustDefer(const InputEvent& e) const;
  static std::pair<Channel, int> ChannelOf(const InputEvent& e);
  bool IsDeferred(Channel channel, int id) const;

  Finger* FindFinger(int id);
  const Finger* FindFinger(int id) const;
  void FingerDown(int id, Vec2 position);
  void FingerMove(int id, Vec2 position);
  void FingerEnd(int id, Vec2 position, TouchPhase phase, bool hasPosition);
  void UpdatePointer();

  static bool Contains(const std::vector<KeyboardKey>& keys, KeyboardKey key);

  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;

  std::vector<KeyboardKey> keysHeld_;
  std::vector<KeyboardKey> keysDown_;
  std::vector<KeyboardKey> keysUp_;

  Vec2 mousePosition_;
  bool mouseHeld_[MOUSE_BUTTON_COUNT] = {};
  bool mouseDown_[MOUSE_BUTTON_COUNT] = {};
  bool mouseUp_[MOUSE_BUTTON_COUNT] = {};
  bool mouseActiveThisFrame_ = false;
  bool mouseAsTouch_ = true;

  Vec2 pointerPosition_;
  int pointerId_ = MOUSE_POINTER_ID;
  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerFollowsMouse_ = true;

  std::vector<InputEvent> carry_;  // events held back for the next frame
  std::vector<InputEvent> frameQueue_;  // BeginFrame's working list
  std::vector<std::pair<Channel, int>> deferred_;  // channels held back this frame
};

}  // namespace Engine
