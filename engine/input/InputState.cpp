/*
 * Turns a frame's raw events into touches, a pointer, keys and mouse buttons that stay readable
 * until the next frame. BeginFrame clears the last frame's edges, then asks MustDefer about each
 * carried or new event: it is applied now or carried to the next frame. Deferring keeps a press
 * and a release of the same finger, key or button from sharing a frame, where game code could miss
 * one. Touch phases are derived after the events, and the pointer after the touches, so that order
 * matters.
 */
#include "engine/input/InputState.h"

#include <algorithm>

#include "engine/core/Errors.h"

namespace Engine {

namespace {
bool IsEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
bool ValidButton(int button) { return button >= 0 && button < InputState::MOUSE_BUTTON_COUNT; }
}  // namespace

void InputState::Reset() { *this = InputState{}; }

void InputState::SetMouseAsTouch(bool on) {
  if (mouseAsTouch_ == on) return;
  mouseAsTouch_ = on;
  if (!on) {
    const Finger* f = FindFinger(MOUSE_POINTER_ID);
    // The cancel is queued, not applied, so the next BeginFrame reports the mouse's finger as
    // Canceled for one frame before it is removed.
    if (f != nullptr && !f->ending) carry_.push_back(InputEvent::Finger(InputEventType::FingerCancel, MOUSE_POINTER_ID, {}));
  }
}

void InputState::BeginFrame(const std::vector<InputEvent>& events) {
  // Ended and canceled touches have been readable for a whole frame by now; the rest take their
  // current position as the base for this frame's delta.
  std::erase_if(fingers_, [](const Finger& f) { return IsEnd(f.touch.phase); });
  for (Finger& f : fingers_) {
    f.frameStart = f.touch.position;
    f.beganThisFrame = false;
  }
  keysDown_.clear();
  keysUp_.clear();
  std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
  std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
  mouseActiveThisFrame_ = false;
  deferred_.clear();

  // The frame's events after those carried from the last one, in storage kept between frames.
  std::vector<InputEvent>& queue = frameQueue_;
  // Carried events are older, so they go first; carry_ must be emptied before the loop, which
  // refills it.
  queue.assign(carry_.begin(), carry_.end());
  carry_.clear();
  queue.insert(queue.end(), events.begin(), events.end());
  for (const InputEvent& e : queue) {
    if (e.type == InputEventType::FocusLost) {
      // Expanded into single releases, each going through the same rules as a device event.
      // Fingers go first, so the mouse's finger is canceled rather than ended by its button.
      std::vector<InputEvent> releases;
      for (const Finger& f : fingers_)
        if (!f.ending) releases.push_back(InputEvent::Finger(InputEventType::FingerCancel, f.touch.fingerId, {}));
      // Collected first and applied below, since Apply erases from keysHeld_, which this loop
      // walks.
      for (KeyboardKey k : keysHeld_) releases.push_back(InputEvent::Key(InputEventType::KeyUp, k));
      for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b)
        if (mouseHeld_[b]) releases.push_back(InputEvent::Mouse(InputEventType::MouseUp, b, mousePosition_));
      for (const InputEvent& r : releases) {
        if (MustDefer(r)) {
          deferred_.push_back(ChannelOf(r));
          carry_.push_back(r);
        } else {
          Apply(r);
        }
      }
      continue;
    }
    // With down, up, down of one key in a single frame, this frame applies the first down, the
    // next the up, and the one after that the second down. Once one event waits, later ones on its
    // channel wait too, which keeps their order.
    if (MustDefer(e)) {
      auto channel = ChannelOf(e);
      if (!IsDeferred(channel.first, channel.second)) deferred_.push_back(channel);
      carry_.push_back(e);
      continue;
    }
    Apply(e);
  }

  touches_.clear();
  touches_.reserve(fingers_.size());
  for (Finger& f : fingers_) {
    Touch& t = f.touch;
    // A finger moved in the frame it began still reports Began with a zero delta, at its latest
    // position. Otherwise the delta spans the frame: from (10,10) through (12,10) to (15,10) gives
    // (5,0) and Moved.
    if (f.beganThisFrame) {
      t.phase = TouchPhase::Began;
      t.deltaPosition = {};
    } else {
      t.deltaPosition = t.position - f.frameStart;
      if (f.ending)
        t.phase = *f.ending;
      else
        t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    touches_.push_back(t);
  }
  UpdatePointer();
}

std::pair<InputState::Channel, int> InputState::ChannelOf(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::FingerDown:
    case InputEventType::FingerMove:
    case InputEventType::FingerUp:
    case InputEventType::FingerCancel:
      return {Channel::Finger, e.id};
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      return {Channel::Key, static_cast<int>(e.key)};
    case InputEventType::MouseMove:
      // Moves belong to no button, so they use -1, which is no valid button id; each button is its
      // own channel.
      return {Channel::Mouse, -1};
    default:
      return {Channel::Mouse, e.id};
  }
}

bool InputState::IsDeferred(Channel channel, int id) const {
  return std::find(deferred_.begin(), deferred_.end(), std::make_pair(channel, id)) != deferred_.end();
}

bool InputState::MustDefer(const InputEvent& e) const {
  auto [channel, id] = ChannelOf(e);
  if (IsDeferred(channel, id)) return true;
  switch (e.type) {
    case InputEventType::FingerDown: {
      // A finger that ended this frame keeps its record until the next BeginFrame, so a new down
      // with the same id waits for that record to go.
      const Finger* f = FindFinger(e.id);
      return f != nullptr && f->ending.has_value();
    }
    case InputEventType::FingerUp:
    case InputEventType::FingerCancel: {
      const Finger* f = FindFinger(e.id);
      // A tap that fits in one frame shows Began now and its end next frame.
      return f != nullptr && f->beganThisFrame;
    }
    case InputEventType::KeyDown:
      return Contains(keysUp_, e.key);
    case InputEventType::KeyUp:
      return Contains(keysDown_, e.key);
    case InputEventType::MouseMove:
      // Behind a held-back button event the move must wait too, or the pointer would jump
      // back to the button event's position next frame.
      return std::any_of(deferred_.begin(), deferred_.end(), [](const auto& d) { return d.first == Channel::Mouse; });
    case InputEventType::MouseDown: {
      if (!ValidButton(e.id)) return false;
      if (mouseUp_[e.id]) return true;
      // The mouse's finger can be ending with no button release this frame, as after the cancel
      // queued by SetMouseAsTouch, so its record is checked as well.
      if (mouseAsTouch_ && e.id == 0) {
        const Finger* f = FindFinger(MOUSE_POINTER_ID);
        return f != nullptr && f->ending.has_value();
      }
      return false;
    }
    case InputEventType::MouseUp:
      return ValidButton(e.id) && mouseDown_[e.id];
    default:
      return false;
  }
}

// Expects events that MustDefer let through. A repeated press, or a release of something not held,
// sets no edge, though mouse events still update the position.
void InputState::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::FingerDown:
      FingerDown(e.id, e.position);
      break;
    case InputEventType::FingerMove:
      FingerMove(e.id, e.position);
      break;
    case InputEventType::FingerUp:
      FingerEnd(e.id, e.position, TouchPhase::Ended, true);
      break;
    case InputEventType::FingerCancel:
      FingerEnd(e.id, {}, TouchPhase::Canceled, false);
      break;
    case InputEventType::KeyDown:
      if (e.key == KeyboardKey::None || Contains(keysHeld_, e.key)) break;  // repeats of a held key
      keysHeld_.push_back(e.key);
      keysDown_.push_back(e.key);
      break;
    case InputEventType::KeyUp: {
      auto it = std::find(keysHeld_.begin(), keysHeld_.end(), e.key);
      if (it == keysHeld_.end()) break;
      keysHeld_.erase(it);
      keysUp_.push_back(e.key);
      break;
    }
    case InputEventType::MouseMove:
      mousePosition_ = e.position;
      mouseActiveThisFrame_ = true;
      if (mouseAsTouch_ && mouseHeld_[0]) FingerMove(MOUSE_POINTER_ID, e.position);
      break;
    case InputEventType::MouseDown:
      mousePosition_ = e.position;
      mouseActiveThisFrame_ = true;
      if (!ValidButton(e.id) || mouseHeld_[e.id]) break;
      mouseHeld_[e.id] = true;
      mouseDown_[e.id] = true;
      if (mouseAsTouch_ && e.id == 0) FingerDown(MOUSE_POINTER_ID, e.position);
      break;
    case InputEventType::MouseUp:
      mousePosition_ = e.position;
      mouseActiveThisFrame_ = true;
      if (!ValidButton(e.id) || !mouseHeld_[e.id]) break;
      mouseHeld_[e.id] = false;
      mouseUp_[e.id] = true;
      if (mouseAsTouch_ && e.id == 0) FingerEnd(MOUSE_POINTER_ID, e.position, TouchPhase::Ended, true);
      break;
    case InputEventType::FocusLost:
      break;  // expanded in BeginFrame
  }
}

InputState::Finger* InputState::FindFinger(int id) {
  for (Finger& f : fingers_)
    if (f.touch.fingerId == id) return &f;
  return nullptr;
}

const InputState::Finger* InputState::FindFinger(int id) const {
  for (const Finger& f : fingers_)
    if (f.touch.fingerId == id) return &f;
  return nullptr;
}

void InputState::FingerDown(int id, Vec2 position) {
  if (Finger* f = FindFinger(id)) {
    // A second down for a finger that is already down: the device lost an up; keep the touch.
    if (!f->ending) f->touch.position = position;
    return;
  }
  Finger f;
  f.touch.fingerId = id;
  f.touch.position = position;
  f.touch.phase = TouchPhase::Began;
  f.frameStart = position;
  f.beganThisFrame = true;
  fingers_.push_back(f);
}

void InputState::FingerMove(int id, Vec2 position) {
  Finger* f = FindFinger(id);
  if (f != nullptr && !f->ending) f->touch.position = position;
}

void InputState::FingerEnd(int id, Vec2 position, TouchPhase phase, bool hasPosition) {
  Finger* f = FindFinger(id);
  if (f == nullptr || f->ending) return;
  if (hasPosition) f->touch.position = position;
  // Only recorded here: BeginFrame turns it into the phase once the events are in. The first
  // ending wins, so a button release after a cancel leaves the touch Canceled.
  f->ending = phase;
}

// The pointer is the oldest touch still listed, since fingers_ keeps arrival order. When it ends
// while another finger is down, the other becomes the pointer next frame, held but without a down
// edge.
void InputState::UpdatePointer() {
  if (!touches_.empty()) {
    const Touch& t = touches_.front();
    pointerPosition_ = t.position;
    pointerId_ = t.fingerId;
    pointerHeld_ = !IsEnd(t.phase);
    pointerDown_ = t.phase == TouchPhase::Began;
    pointerUp_ = IsEnd(t.phase);
    pointerFollowsMouse_ = false;
    return;
  }
  // No finger: the mouse, once it is used; until then the pointer stays where the last finger
  // left it.
  if (mouseActiveThisFrame_) pointerFollowsMouse_ = true;
  if (pointerFollowsMouse_) pointerPosition_ = mousePosition_;
  pointerId_ = MOUSE_POINTER_ID;
  pointerHeld_ = mouseHeld_[0];
  pointerDown_ = mouseDown_[0];
  pointerUp_ = mouseUp_[0];
}

const Touch& InputState::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) throw IndexOutOfRangeError();
  return touches_[static_cast<size_t>(index)];
}

// The result points into touches_, which the next BeginFrame rebuilds, so it must not be kept
// across frames.
const Touch* InputState::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool InputState::Contains(const std::vector<KeyboardKey>& keys, KeyboardKey key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool InputState::GetKey(KeyboardKey key) const { return Contains(keysHeld_, key); }
bool InputState::GetKeyDown(KeyboardKey key) const { return Contains(keysDown_, key); }
bool InputState::GetKeyUp(KeyboardKey key) const { return Contains(keysUp_, key); }

// The range check comes first, so an unknown button reads as not pressed instead of indexing past
// the array.
bool InputState::GetMouseButton(int button) const { return ValidButton(button) && mouseHeld_[button]; }
bool InputState::GetMouseButtonDown(int button) const { return ValidButton(button) && mouseDown_[button]; }
bool InputState::GetMouseButtonUp(int button) const { return ValidButton(button) && mouseUp_[button]; }

}  // namespace Engine
