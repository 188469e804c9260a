#pragma once
// One finger on the screen as game code sees it in a frame.
#include "engine/math/Vec2.h"

namespace Engine {

// The phases a device reports for a finger: Began in the frame it touches down, then Moved or
// Stationary each frame (by whether its position changed during the frame), then Ended when it
// lifts or Canceled when the system takes the touch away (focus lost, too many fingers). An
// ended or canceled touch is still counted in that last frame and is gone the frame after.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels from the bottom-left corner of the screen
  Vec2 deltaPosition;  // movement during this frame (zero in the Began frame)
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace Engine
