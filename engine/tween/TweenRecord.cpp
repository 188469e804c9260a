/*
 * Turns a new position on a tween's clock into calls of Render and callbacks. Goto is the centre:
 * it waits out the delay, runs Startup once, splits the way from the old to the new position into
 * loops and hands the pieces to RenderLoop. Setters and callbacks may kill or restart the tween,
 * so Goto checks the root's epoch after them and returns false, writing nothing more, once its run
 * is over.
 */
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/tween/SequenceRecord.h"

namespace Engine {

namespace {
// A frame that spans more loops than this (a tiny loop and a long frame) skips the oldest ones
// rather than stall the frame.
constexpr int64_t MAX_LOOPS_PER_UPDATE = 1000;
}  // namespace

TweenCallbacks& TweenRecord::Callbacks() {
  if (!callbacks) callbacks = std::make_unique<TweenCallbacks>();
  return *callbacks;
}

TweenRecord* TweenRecord::Root() {
  TweenRecord* r = this;
  while (r->parent != nullptr) r = r->parent;
  return r;
}

// The epoch is compared at the root because Restart and Kill act on top-level tweens; a nested
// tween's run ends with its sequence's.
bool TweenRecord::Alive(uint32_t rootEpoch) {
  TweenRecord* root = Root();
  return !root->dead && root->epoch == rootEpoch;
}

bool TweenRecord::TargetAlive() const { return (target.IsNone() || Object::IsAlive(target)) && OwnTargetAlive(); }

// Delay 0.5, duration 2 and 3 loops give 6.5. The zero duration is tested first, so such a tween
// ends at its delay even when set to loop forever.
double TweenRecord::TotalDuration() const {
  if (duration <= 0.0) return delay;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return delay + duration * static_cast<double>(loops);
}

float TweenRecord::EasedFraction(double tau) const {
  if (duration <= 0.0) return 1.0f;
  if (easeFunction) return (*easeFunction)(static_cast<float>(tau), static_cast<float>(duration));
  auto u = static_cast<float>(tau / duration);
  if (easeCurve) {
    // A curve with its last key at time 2 is read at 1 when half the loop is over. A span of 0
    // cannot stretch u, so u is used as it is.
    float span = easeCurve->LastKey().time;
    return easeCurve->Evaluate(span > 0.0f ? u * span : u);
  }
  return Easing::Evaluate(ease, u);
}

void TweenRecord::Fire(const TweenCallback& callback, const char* name) {
  if (!callback || !*callback || Root()->suppressCallbacks) return;
  TweenCallback keep = callback;  // the callback may replace itself
  try {
    (*keep)();
  } catch (const std::exception& e) {
    LogError(name, e.what());
  } catch (...) {
    LogError(name, "unknown error");
  }
}

void TweenRecord::FireNamed(TweenCallback TweenCallbacks::*which, const char* name) {
  if (callbacks) Fire((*callbacks).*which, name);
}

void TweenRecord::LogError(const char* where, const char* what) const {
  std::string path = "(no target)";
  if (Object* object = Object::Find(target)) {
    if (auto* node = dynamic_cast<SceneNode*>(object))
      path = Log::PathOf(node);
    else if (auto* component = dynamic_cast<Component*>(object))
      path = component->TypeName() + " on " + Log::PathOf(component->Node());
  }
  Log::Error(std::string("Exception in tween ") + where + " on '" + path + "': " + what);
}

// Leaves startedUp alone: after a restart the start values are not read again and OnStart does not
// fire again.
void TweenRecord::ResetProgress() {
  position = 0.0;
  completedLoops = 0;
  currentLoop = 0;
  currentLoopStart = 0.0;
  complete = false;
  fresh = true;
}

void TweenRecord::Rewind() {
  // A zero duration is left out, since EasedFraction gives 1 for it and this would show the end
  // value.
  if (startedUp && duration > 0.0 && TargetAlive()) Render(0.0, 0.0, false, false);
  ResetProgress();
}

bool TweenRecord::RenderLoop(int64_t loop, double fromW, double toW, bool inclusive, uint32_t rootEpoch) {
  // Odd loops run mirrored: with a duration of 2, going from 0.5 to 1.5 in loop 1 renders from 1.5
  // to 0.5.
  const bool backward = repeatMode == RepeatMode::BackAndForth && loop % 2 != 0;
  const double d = duration;
  Render(backward ? d - fromW : fromW, backward ? d - toW : toW, backward, inclusive);
  return Alive(rootEpoch);
}

bool TweenRecord::Goto(double to) {
  const double total = TotalDuration();
  const bool endless = std::isinf(total);
  if (!(to > 0.0)) to = 0.0;
  bool atEnd = false;
  // Snaps to the end, so that rounding in the summed frame times cannot leave the tween a hair
  // short of complete.
  if (!endless && to >= total - END_EPSILON) {
    to = total;
    atEnd = true;
  }
  const double from = position;
  const bool entering = fresh || !startedUp;
  if (!entering && to == from) return true;
  if (entering && to < delay) {
    position = to;  // still waiting out the delay
    return true;
  }
  const uint32_t rootEpoch = Root()->epoch;
  const double d = duration;

  // Fast path: forward within the loop the playhead is already in.
  if (!entering && !atEnd && to > from && d > 0.0 && from >= delay) {
    const double t0 = from - delay, t1 = to - delay;
    // Strictly less: reaching the loop's end has to take the long way, where OnStepComplete fires.
    if (t1 < currentLoopStart + d) {
      position = to;
      if (!RenderLoop(currentLoop, t0 - currentLoopStart, t1 - currentLoopStart, false, rootEpoch)) return false;
      FireNamed(&TweenCallbacks::onUpdate, "OnUpdate");
      if (!Alive(rootEpoch)) return false;
      complete = false;
      return true;
    }
  }

  position = to;
  fresh = false;  // before any callback: a restart from one sets it again

  if (!startedUp) {
    startedUp = true;
    Startup();
    if (!Alive(rootEpoch)) return false;
    FireNamed(&TweenCallbacks::onStart, "OnStart");
    if (!Alive(rootEpoch)) return false;
  }

  if (d <= 0.0) {
    if (to < delay) {  // a sequence went back past a zero-length tween
      fresh = true;
      complete = false;
      return true;
    }
    Render(0.0, 0.0, false, entering);
    if (!Alive(rootEpoch)) return false;
    FireNamed(&TweenCallbacks::onUpdate, "OnUpdate");
    if (!Alive(rootEpoch)) return false;
    // A zero-length tween counts as one loop whatever its loop count, and complete keeps these
    // callbacks from firing again on later updates.
    if (!complete) {
      complete = true;
      completedLoops = 1;
      FireNamed(&TweenCallbacks::onStepComplete, "OnStepComplete");
      if (!Alive(rootEpoch)) return false;
      FireNamed(&TweenCallbacks::onComplete, "OnComplete");
      if (!Alive(rootEpoch)) return false;
    }
    return true;
  }

  const int64_t lastLoop = endless ? std::numeric_limits<int64_t>::max() : loops - 1;
  // With a duration of 2, time 5 is loop 2 at 1. At the end of 3 loops, time 6, it gives loop 2 at
  // 2 rather than loop 3 at 0.
  auto split = [&](double t, bool end, int64_t& loop, double& within) {
    if (end) {
      loop = lastLoop;
      within = d;
      return;
    }
    double l = std::floor(t / d);
    loop = l >= static_cast<double>(lastLoop) ? lastLoop : static_cast<int64_t>(l);
    within = std::clamp(t - static_cast<double>(loop) * d, 0.0, d);
  };
  const double t1 = std::max(to - delay, 0.0);
  const double t0 = entering ? 0.0 : std::max(from - delay, 0.0);
  int64_t l0 = 0, l1 = 0;
  double w0 = 0.0, w1 = 0.0;
  if (!entering) split(t0, !endless && from >= total, l0, w0);
  split(t1, atEnd, l1, w1);

  const bool restarts = repeatMode == RepeatMode::Restart;
  auto stepDone = [&] {
    FireNamed(&TweenCallbacks::onStepComplete, "OnStepComplete");
    return Alive(rootEpoch);
  };
  auto beginLoop = [&] {
    if (restarts) OnLoopRestart();
  };

  // With a duration of 1, going from 0.8 to 3.3 renders 0.8 to 1 in loop 0, loops 1 and 2 whole
  // and 0 to 0.3 in loop 3, with OnStepComplete after each of the first three.
  if (entering || t1 >= t0) {
    if (l0 == l1) {
      if (!RenderLoop(l0, w0, w1, entering, rootEpoch)) return false;
    } else {
      if (!RenderLoop(l0, w0, d, entering, rootEpoch) || !stepDone()) return false;
      // From loop 0 to loop 5000 this starts at 4000; loops 1 to 3999 are neither rendered nor
      // reported.
      int64_t first = std::max(l0 + 1, l1 - MAX_LOOPS_PER_UPDATE);
      for (int64_t l = first; l < l1; ++l) {
        beginLoop();
        if (!RenderLoop(l, 0.0, d, restarts, rootEpoch) || !stepDone()) return false;
      }
      beginLoop();
      if (!RenderLoop(l1, 0.0, w1, restarts, rootEpoch)) return false;
    }
    // No later loop follows to report the last one, so its OnStepComplete fires here, before
    // OnUpdate and OnComplete.
    if (atEnd && !complete && !stepDone()) return false;
  } else {
    // Backwards: only a tween inside a sequence that is playing a yoyo loop in reverse.
    if (l0 == l1) {
      if (!RenderLoop(l0, w0, w1, false, rootEpoch)) return false;
    } else {
      if (!RenderLoop(l0, w0, 0.0, false, rootEpoch)) return false;
      int64_t last = std::min(l0 - 1, l1 + MAX_LOOPS_PER_UPDATE);
      for (int64_t l = last; l > l1; --l)
        if (!RenderLoop(l, d, 0.0, false, rootEpoch)) return false;
      if (!RenderLoop(l1, d, w1, false, rootEpoch)) return false;
    }
  }
  completedLoops = atEnd ? loops : l1;
  currentLoop = l1;
  currentLoopStart = static_cast<double>(l1) * d;

  if (to < delay) {  // back inside the delay: the start values are showing
    fresh = true;
    complete = false;
    return true;
  }
  FireNamed(&TweenCallbacks::onUpdate, "OnUpdate");
  if (!Alive(rootEpoch)) return false;
  if (!atEnd) {
    // Cleared when a sequence takes the tween back from its end, so that OnComplete can fire again
    // the next time.
    complete = false;
  } else if (!complete) {
    complete = true;
    FireNamed(&TweenCallbacks::onComplete, "OnComplete");
    if (!Alive(rootEpoch)) return false;
  }
  return true;
}

}  // namespace Engine
