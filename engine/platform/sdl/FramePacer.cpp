/*
 * Sleeps until a due time that normally moves on by exactly one period per call, so small sleep
 * errors do not add up.
 */
#include "engine/platform/sdl/FramePacer.h"

#include <thread>

namespace Engine {

void FramePacer::Wait(int framesPerSecond) {
  Clock::time_point now = Clock::now();
  if (framesPerSecond <= 0) {
    started_ = false;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  // At 50 frames a second the period is 20 ms: with next_ at 100, a call at 115 waits until 120,
  // while one at 125 starts afresh with 145.
  if (!started_ || next_ + period < now) {
    next_ = now + period;
    started_ = true;
  } else {
    next_ += period;
  }
  if (next_ > now) std::this_thread::sleep_until(next_);
}

}  // namespace Engine
