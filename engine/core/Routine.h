#pragma once
// Resumable routines: C++20 coroutines run by the frame loop.
//
//   Engine::Routine Blink(int times) {
//     for (int i = 0; i < times; ++i) { Toggle(); co_await Engine::WaitSeconds{0.5}; }
//   }
//   StartRoutine(Blink(3));
//
// A routine runs at once up to its first wait, then resumes in the routine phase of the frame
// loop (after the frame updates) once its wait is over. Awaiting another Routine runs it to its
// end first. A routine started by a component belongs to it and ends when the component's node
// is deactivated or the component is destroyed; coroutine parameters are copied into the
// routine, so pass values, not references to temporaries.
#include "engine/core/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class World;
class Component;
struct RoutineState;

struct RoutineHandle {
  uint64_t id = 0;
  constexpr bool IsNone() const { return id == 0; }
  constexpr bool operator==(const RoutineHandle&) const = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* root = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Coroutine frames come from the block pool, so starting a routine in a steady frame reuses
    // the frame of one that ended instead of allocating.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(h_); }

  // co_await on a Routine runs it as a nested part of the awaiting routine.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume();

 private:
  friend class RoutineScheduler;
  Handle h_;
};

// Waits the given seconds of game time (scaled; stops while the time scale is 0).
struct WaitSeconds {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits the given seconds of unscaled time (the interface's clock).
struct WaitUnscaledSeconds {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the next frame's routine phase.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Checks the predicate in each frame's routine phase, from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// A delay in milliseconds of game time, for the level flow's timed steps.
inline WaitSeconds DelayMs(int milliseconds) { return WaitSeconds{milliseconds / 1000.0}; }

enum class WaitKind { None, Frame, Seconds, UnscaledSeconds, Until };

struct RoutineState {
  // A handle's id: the state's place in the scheduler's table (low 32 bits, from 1) and the
  // serial of the routine that uses it now (high 32 bits), so a handle finds its state at once
  // and one of a routine that has ended (its state reused) finds nothing.
  uint64_t id = 0;
  World* world = nullptr;
  ObjectId owner;
  bool owned = false;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0.0;
  uint64_t waitFrame = 0;
  std::function<bool()> until;
  bool done = false;
  bool cancelled = false;
  bool running = false;
};

// Runs the routines of one world.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait. With an owner the routine ends with it; without, it
  // runs until it finishes, is stopped, or the world goes.
  RoutineHandle Start(Routine routine, Component* owner = nullptr);
  // Calls `action` after `seconds` of game time, on the routine phase.
  RoutineHandle Delay(double seconds, std::function<void()> action, Component* owner = nullptr);
  // Ends a routine; a routine that stops itself ends at its next wait.
  bool Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  int Count() const;

  // The frame loop's routine phase: resumes every routine whose wait is over.
  void ResumeDue();

 private:
  bool IsDue(const RoutineState& s) const;
  void Run(RoutineState& s);
  void Collect();

  // The state a handle names while its routine runs, else nullptr.
  RoutineState* Lookup(RoutineHandle handle) const;

  World& world_;
  std::vector<std::unique_ptr<RoutineState>> states_;
  // Every state ever made, by its place (an id's low bits less one); states stay at their place.
  std::vector<RoutineState*> table_;
  // Ended routines' states, kept for the next ones to start, and Collect's working list.
  std::vector<std::unique_ptr<RoutineState>> spare_;
  std::vector<std::unique_ptr<RoutineState>> collecting_;
  uint64_t nextId_ = 1;
  int busy_ = 0;
};

}  // namespace Engine
