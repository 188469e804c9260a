#pragma once
// ITimer: what a countdown shows to those who only watch it (a label, a progress bar): its
// state and its events, without the controls.
#include "engine/core/Event.h"
#include "game/utils/TimeSpan.h"

namespace Corvane::Utils {

class ITimer {
 public:
  virtual ~ITimer() = default;

  virtual bool Running() const = 0;
  // The whole seconds left as last reported, as minutes and seconds.
  virtual TimeSpan Time() const = 0;
  // The exact time left in seconds.
  virtual float TimeRaw() const = 0;
  // Time left over the starting time (plus time added): 1 at the start, 0 at the end; NaN for a
  // timer never started.
  virtual float TimeLeftPercent() const = 0;

  // Each time the whole seconds left change, with the new value.
  Engine::Event<TimeSpan> Second;
  // Once, when the time runs out.
  Engine::Event<> Timeout;
};

}  // namespace Corvane::Utils
