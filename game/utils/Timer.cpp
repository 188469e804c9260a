#include "game/utils/Timer.h"

#include <climits>
#include <cmath>

#include "engine/core/Errors.h"

namespace Corvane::Utils {

namespace {

// The largest int as a float rounds up to 2^31.
constexpr float MAX_SECONDS = 2147483648.0f;

// Truncation toward zero that stays defined at the edges of the int range.
int WholeSeconds(float seconds) {
  if (std::isnan(seconds)) return 0;
  if (seconds >= MAX_SECONDS) return INT_MAX;
  if (seconds <= -MAX_SECONDS) return INT_MIN;
  return static_cast<int>(seconds);
}

}  // namespace

void Timer::Start(float timeSec) {
  if (timeSec > MAX_SECONDS) throw Engine::OverflowError("Value passed in timer more that int.MaxValue");
  initialTime_ = timeSec;
  timeLeft_ = timeSec;
  secondsLeft_ = WholeSeconds(timeSec);
  running_ = true;
}

void Timer::Reset() {
  initialTime_ = 0.0f;
  timeLeft_ = 0.0f;
  secondsLeft_ = 0;
  running_ = false;
}

// The reported seconds stay as they are; a running timer picks up the change in its next Update.
void Timer::AddTime(int sec) {
  initialTime_ += static_cast<float>(sec);
  timeLeft_ += static_cast<float>(sec);
}

void Timer::Update(float deltaTime) {
  if (!running_) return;
  timeLeft_ -= deltaTime;
  int whole = WholeSeconds(timeLeft_);
  // Reaching 0 counts too: a countdown that lands exactly on 0 within its last second (where the
  // whole seconds already read 0) runs out in this update, not in the next one.
  bool changed = whole > secondsLeft_ || timeLeft_ < static_cast<float>(secondsLeft_) || timeLeft_ <= 0.0f;
  if (!changed) return;
  secondsLeft_ = whole;
  Second.Raise(TimeSpan::FromSeconds(whole));
  if (timeLeft_ <= 0.0f) {
    timeLeft_ = 0.0f;
    secondsLeft_ = 0;
    running_ = false;
    Timeout.Raise();
  }
}

}  // namespace Corvane::Utils
