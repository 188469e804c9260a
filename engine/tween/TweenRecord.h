#pragma once
// TweenRecord: one tween's settings and state inside its TweenManager; handles (Tween) point at
// it through the manager's slots. The timeline is the delay followed by the loops. Goto moves
// the playhead and renders what lies on the way: the loop boundaries it crosses, the callbacks
// of a sequence, and finally the values at the new time.
//
// Safety rules the records keep:
// - nothing is rendered without checking the target in the same call chain (a destroyed
//   node's memory is never touched);
// - every callback may kill or restart the tween or its sequence: the root's epoch moves on
//   when that happens, and the code up the stack stops touching the tween when it sees it.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace Engine {

class SequenceRecord;

using TweenCallback = std::shared_ptr<const std::function<void()>>;

struct TweenCallbacks {
  static void* operator new(std::size_t size) { return BlockPool::Take(size); }
  static void operator delete(void* callbacks, std::size_t size) noexcept { BlockPool::Give(callbacks, size); }
  TweenCallback onStart;
  TweenCallback onUpdate;
  TweenCallback onStepComplete;
  TweenCallback onComplete;
  TweenCallback onPause;
  TweenCallback onKill;
};

class TweenRecord {
 public:
  enum class Kind : uint8_t { Node, Value, Path, Sequence };

  // A playhead this close to the end counts as the end: frame times summed in floating point
  // must not leave a tween one frame short of its target.
  static constexpr double END_EPSILON = 1e-6;

  explicit TweenRecord(Kind kind) : kind(kind) {}
  virtual ~TweenRecord() = default;
  // Records of every kind come from the block pool: a tween made in a steady frame takes the
  // memory of one that ended.
  static void* operator new(std::size_t size) { return BlockPool::Take(size); }
  static void operator delete(void* record, std::size_t size) noexcept { BlockPool::Give(record, size); }
  TweenRecord(const TweenRecord&) = delete;
  TweenRecord& operator=(const TweenRecord&) = delete;

  // Moves the playhead to `to` (clamped to the timeline) and renders. False when a callback on
  // the way killed or restarted the tween or its sequence: the caller must let it be.
  bool Goto(double to);
  // The start values again and the progress forgotten, without callbacks.
  virtual void Rewind();
  // Forgets the progress (the next Goto enters from the start) without rendering.
  virtual void ResetProgress();

  // Delay plus all loops; infinite for endless loops.
  double TotalDuration() const;
  bool IsInfinite() const { return loops < 0; }
  TweenRecord* Root();
  // The bound target, and for node tweens the node, are still there.
  bool TargetAlive() const;
  // The eased fraction at time tau of a loop.
  float EasedFraction(double tau) const;
  void Fire(const TweenCallback& callback, const char* name);
  void LogError(const char* where, const char* what) const;

  // --- identity and structure ---
  const Kind kind;
  bool dead = false;
  bool playing = true;
  bool startedUp = false;  // start values read
  bool fresh = true;       // the next Goto enters from time 0 (callbacks at 0 included)
  bool complete = false;
  bool keepWhenDone = false;
  bool relative = false;
  bool unscaledClock = false;
  bool suppressCallbacks = false;  // on a root: jumping to the end for Kill(complete)
  RepeatMode repeatMode = RepeatMode::Restart;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: endless
  uint32_t slot = 0;
  uint32_t epoch = 0;  // moves on when killed or restarted
  TweenManager* manager = nullptr;
  SequenceRecord* parent = nullptr;

  // --- timing ---
  double delay = 0.0;
  double duration = 0.0;  // one loop
  double position = 0.0;  // playhead, delay included
  int64_t completedLoops = 0;
  // The loop the playhead is in and where it began (after the delay), so that the common frame,
  // which stays inside one loop, needs no division to place the playhead.
  int64_t currentLoop = 0;
  double currentLoopStart = 0.0;
  uint64_t resetFrame = 0;  // the frame it was made or restarted in: no time passes in it

  ObjectId target;
  std::shared_ptr<const Curve> easeCurve;
  std::shared_ptr<const EaseFunction> easeFunction;
  std::unique_ptr<TweenCallbacks> callbacks;

  TweenCallbacks& Callbacks();

 protected:
  // Reads the start values (once, when the delay is first over).
  virtual void Startup() {}
  // The node of a node or path tween; the other kinds have none of their own.
  virtual bool OwnTargetAlive() const { return true; }
  // Shows the loop at time toTau (0..duration), reached from fromTau. backward: a yoyo loop
  // playing in reverse. inclusiveStart: the pass begins at fromTau itself (a start or a
  // restarting loop), so what sits exactly there is reached too.
  virtual void Render(double fromTau, double toTau, bool backward, bool inclusiveStart) = 0;
  // A restarting loop begins.
  virtual void OnLoopRestart() {}

 private:
  bool Alive(uint32_t rootEpoch);
  bool RenderLoop(int64_t loop, double fromW, double toW, bool inclusive, uint32_t rootEpoch);
  void FireNamed(TweenCallback TweenCallbacks::*which, const char* name);
};

}  // namespace Engine
