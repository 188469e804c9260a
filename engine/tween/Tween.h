#pragma once
// Tween: a weak handle to a running tween of a TweenManager. It is a small value (the manager's
// slot and generation, the tween's slot and generation); once the tween is killed, completes
// when it is not kept, loses its target or its world goes, every call on the handle is a safe
// no-op and the queries answer "not active".
//
// Settings return the handle so that they chain:
//   Tween t = tweens.Scale(circle, radius, 0.4f).WithEasing(Ease::OutBack).WithDelay(0.1f);
//
// Timing: a tween's clock starts at the game time at which it was made (or restarted); it does
// not advance in that frame's tween phase. It waits its delay, then reads its start values
// ("from current"), then plays its loops. Tweens that ignore the time scale run on unscaled
// time.
#include <climits>
#include <cstdint>
#include <functional>

#include "engine/math/Curve.h"
#include "engine/tween/Easing.h"

namespace Engine {

class Object;
class TweenManager;
class TweenRecord;

enum class RepeatMode {
  Restart,  // every loop plays from the start again
  BackAndForth,     // every second loop plays backwards
};

// A custom easing: the eased fraction (1 = the end value) for the time since the tween's start
// of its loop, and the loop's duration.
using EaseFunction = std::function<float(float elapsed, float duration)>;

class Tween {
 public:
  // Loop counts of -1 and INFINITE_LOOPS both loop until the tween is killed.
  static constexpr int INFINITE_LOOPS = INT_MAX;

  Tween() = default;

  bool IsNone() const { return slot_ == 0; }
  // Alive: not killed, target still there (a finished tween that is kept is active).
  bool IsActive() const;
  // Active, not paused and not finished. A tween inside a sequence plays when its sequence does.
  bool IsPlaying() const;
  bool IsComplete() const;
  // Inside a sequence (its sequence controls it).
  bool IsNested() const;

  // One loop's duration, or all loops and the delay (infinite for endless loops).
  double Duration(bool includeLoops = false) const;
  double Delay() const;
  // -1 for endless loops.
  int Loops() const;
  // Time played since the start, the delay included.
  double Position() const;
  int CompletedLoops() const;

  // --- settings (a nested tween's timing is fixed once it is in a sequence) ---
  Tween WithDelay(float seconds);
  // loops: 1 plays once; -1 or INFINITE_LOOPS loop forever; 0 is taken as 1.
  Tween Repeat(int loops, RepeatMode type = RepeatMode::Restart);
  Tween WithEasing(Ease ease);
  // Progress follows the curve over its span from time 0 to its last key.
  Tween WithEasing(const Curve& curve);
  Tween WithEasing(EaseFunction ease);
  // The target is an offset from the start value (for a path: every point is).
  Tween AsOffset(bool relative = true);
  // A kept tween stays when it finishes (not playing) and can be restarted; by default a
  // finished tween is stopped and gone.
  Tween KeepWhenDone(bool keep = true);
  // Run on unscaled time (the interface's clock) instead of game time.
  Tween OnUnscaledClock(bool ignore = true);
  // Binds the tween to an object: it ends quietly (no callbacks) when the object is destroyed,
  // and TweenManager::KillAll(object) finds it. Node tweens are bound to their node already.
  Tween BindTo(const Object* target);

  // Callbacks. A callback may create, kill or restart tweens, this one included. An exception
  // thrown by a callback is logged and the tween goes on.
  Tween WhenStarted(std::function<void()> callback);         // start values read, after the delay
  Tween WhenUpdated(std::function<void()> callback);        // after every update of the values
  Tween WhenLoopDone(std::function<void()> callback);  // at the end of every loop
  Tween WhenDone(std::function<void()> callback);      // at the end of the last loop
  Tween WhenPaused(std::function<void()> callback);         // when Pause stops a playing tween
  Tween WhenKilled(std::function<void()> callback);          // when killed (not when its target goes)

  // --- control (ignored on a nested tween: control its sequence) ---
  void Pause();
  void Play();
  // Back to the start values and playing again; with includeDelay the delay is waited again.
  void Restart(bool includeDelay = true);
  // complete: jump to the end values (the end of the current loop for endless loops) and fire
  // OnComplete first. OnKill fires in both cases.
  void Kill(bool complete = false);

  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenManager;
  friend class Sequence;
  TweenRecord* Resolve() const;
  TweenManager* Manager() const;

  uint32_t manager_ = 0;
  uint32_t managerGeneration_ = 0;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace Engine
