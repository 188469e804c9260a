#pragma once
// SdlInputBackend: the window's input for the input system. The window hands it SDL's events as
// they arrive; it keeps the input ones, in order, as the engine's device events until the input
// system polls them at the start of the next frame.
//
//   - The mouse is reported as the mouse; the input state makes its left button the first
//     finger (down = began, motion while held = moved, still = stationary, up = ended).
//   - Real touches are fingers 0, 1, ... (the lowest free number), in screen pixels. The mouse
//     events SDL makes up from touches are dropped, so a touch is not seen twice.
//   - Keys carry SDL's key codes (KeyboardKey); held-key repeats are dropped.
//   - Losing the window's focus releases everything held.
// Positions are screen pixels from the lower-left corner: SDL's window points (from the top)
// are scaled to the drawable size, which differs on high-density displays.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/IInputBackend.h"

union SDL_Event;

namespace Engine {

class SdlInputBackend final : public IInputBackend {
 public:
  // The window's size in points and its drawable size in pixels.
  void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // Keeps the event if it is input; anything else is ignored.
  void HandleEvent(const SDL_Event& event);
  void Poll(std::vector<InputEvent>& out) override;
  int PendingCount() const { return static_cast<int>(queue_.size()); }

 private:
  struct Finger {
    int64_t touch;
    int64_t finger;
    int id;
  };
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromNormalized(float x, float y) const;
  const Finger* FindFinger(int64_t touch, int64_t finger) const;
  int AddFinger(int64_t touch, int64_t finger);

  std::vector<InputEvent> queue_;
  std::vector<Finger> fingers_;
  float windowWidth_ = 1.0f;
  float windowHeight_ = 1.0f;
  float drawableWidth_ = 1.0f;
  float drawableHeight_ = 1.0f;
};

}  // namespace Engine
