#pragma once
// FramePacer: keeps a window's loop at the world's target frame rate. With vsync the swap
// already waits for the display, and a display slower than the target sets the pace; a faster
// display (or no vsync, as under Xvfb) is held back to the target here. A loop that falls
// behind starts counting afresh instead of rushing to catch up.
#include <chrono>

namespace Engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Sleeps until the next frame is due; framesPerSecond <= 0 means as fast as possible.
  void Wait(int framesPerSecond);

 private:
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace Engine
