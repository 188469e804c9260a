#pragma once
// Timer: a countdown its owner drives. Start it with a number of seconds and feed it the
// elapsed time with Update; it raises Second whenever the remaining time drops below a whole
// second (or time was added), and Timeout when it runs out. Whole seconds truncate toward zero,
// so a countdown reports 00:00 twice: once below 1 s left, and again with Timeout.
#include "game/utils/ITimer.h"

namespace Corvane::Utils {

class Timer : public ITimer {
 public:
  bool Running() const override { return running_; }
  TimeSpan Time() const override { return TimeSpan::FromSeconds(secondsLeft_); }
  float TimeRaw() const override { return timeLeft_; }
  float TimeLeftPercent() const override { return timeLeft_ / initialTime_; }

  // Starts counting down from `timeSec` seconds; no event. More than 2^31 seconds is an
  // Engine::OverflowError and changes nothing.
  void Start(float timeSec);
  // Back to a stopped timer at 0; no event.
  void Reset();
  // Adds time; the whole seconds are reported at the next Update.
  void AddTime(int sec);
  void Pause() { running_ = false; }
  void UnPause() { running_ = true; }
  // The countdown step; does nothing while not running.
  void Update(float deltaTime);

 private:
  bool running_ = false;
  float timeLeft_ = 0.0f;
  int secondsLeft_ = 0;
  float initialTime_ = 0.0f;
};

}  // namespace Corvane::Utils
