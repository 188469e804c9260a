/*
 * Drives coroutines through the frame loop of a world. Start moves a coroutine into a RoutineState
 * and runs it to its first wait; the wait notes in that state what it waits for, and ResumeDue
 * later resumes the innermost coroutine once the wait is over. Stopping only marks a state.
 * Collect destroys the frames of ended routines and keeps their states for reuse, but runs only
 * while busy_ is 0, so no list shrinks under a routine or a walk in progress.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"

namespace Engine {

// --- Routine ---------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = std::exchange(o.h_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// A nested routine that ends makes its parent the leaf again and jumps straight to it. The
// outermost one marks the state done and returns a no-op handle, which brings control back to Run.
// The frame stays suspended either way, so its stored error can still be read.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.root != nullptr) p.root->leaf = p.parent;
    return p.parent;
  }
  if (p.root != nullptr) p.root->done = true;
  return std::noop_coroutine();
}

// The child takes over the root of the routine awaiting it, so a wait at any depth reaches the
// same state. If A awaits B and B awaits WaitFrame, the leaf is B, and that is what Run resumes
// next.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  promise_type& child = h_.promise();
  child.root = awaiting.promise().root;
  child.parent = awaiting;
  if (child.root != nullptr) child.root->leaf = h_;
  return h_;
}

void Routine::await_resume() {
  // Carries an exception of the nested routine into the awaiting one, which can catch it at its
  // co_await.
  if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

// --- Coroutine frames ------------------------------------------------------------------------

void* Routine::promise_type::operator new(std::size_t size) { return BlockPool::Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { BlockPool::Give(frame, size); }

// --- Waits -----------------------------------------------------------------------------------

namespace {
// The root is set by Start and handed down by Routine::await_suspend, so the waits work only
// inside a routine the scheduler has started.
RoutineState& StateOf(Routine::Handle h) { return *h.promise().root; }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Seconds;
  s.resumeAt = s.world->GetTime().gameTime + seconds;
  // With the frame noted, even a wait of 0 seconds lasts until a later frame.
  s.waitFrame = s.world->GetTime().frameCount;
}

void WaitUnscaledSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::UnscaledSeconds;
  s.resumeAt = s.world->GetTime().unscaledTime + seconds;
  s.waitFrame = s.world->GetTime().frameCount;
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Frame;
  s.waitFrame = s.world->GetTime().frameCount;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Until;
  s.until = predicate;
  s.waitFrame = s.world->GetTime().frameCount;
}

// --- Scheduler -------------------------------------------------------------------------------

// A level keeps dozens of routines going at once (waves, strikes, fades, delayed calls): the
// lists have room for them from the start and a stock of states is made ahead, so a routine
// started mid-fight takes nothing from the heap.
RoutineScheduler::RoutineScheduler(World& world) : world_(world) {
  constexpr size_t ROOM = 256;
  constexpr size_t MADE_AHEAD = 64;
  states_.reserve(ROOM);
  table_.reserve(ROOM);
  spare_.reserve(ROOM);
  collecting_.reserve(ROOM);
  for (size_t i = 0; i < MADE_AHEAD; ++i) {
    auto state = std::make_unique<RoutineState>();
    table_.push_back(state.get());
    state->id = table_.size();  // its place; Start gives it a fresh id
    state->done = true;
    spare_.push_back(std::move(state));
  }
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : states_) s->cancelled = true;
  busy_ = 0;
  Collect();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  if (!routine.Valid()) return {};
  std::unique_ptr<RoutineState> state;
  uint64_t place;
  if (!spare_.empty()) {
    state = std::move(spare_.back());
    spare_.pop_back();
    // The place must be read before the state is reset, which clears the id.
    place = state->id & 0xffffffffu;
    *state = RoutineState{};
  } else {
    state = std::make_unique<RoutineState>();
    table_.push_back(state.get());
    place = table_.size();
  }
  // The serial goes in the high half: the first routine takes the last spare state, place 64, with
  // serial 1, so its id is 1 * 2^32 + 64 = 4294967360.
  state->id = ((nextId_++ & 0xffffffffu) << 32) | place;
  state->world = &world_;
  if (owner != nullptr) {
    state->owner = owner->Id();
    state->owned = true;
    ++owner->routineCount_;
  }
  // Empties the Routine parameter, whose destructor would otherwise destroy the frame the state
  // now owns.
  state->root = std::exchange(routine.h_, {});
  state->root.promise().root = state.get();
  state->leaf = state->root;
  // Refers to the state on the heap, so it stays good when the routine starts others and states_
  // grows.
  RoutineState& s = *state;
  states_.push_back(std::move(state));
  RoutineHandle handle{s.id};
  Run(s);
  if (busy_ == 0) Collect();
  return handle;
}

namespace {
Routine DelayedCall(double seconds, std::function<void()> action) {
  co_await WaitSeconds{seconds};
  action();
}
}  // namespace

RoutineHandle RoutineScheduler::Delay(double seconds, std::function<void()> action, Component* owner) {
  return Start(DelayedCall(seconds, std::move(action)), owner);
}

void RoutineScheduler::Run(RoutineState& s) {
  ++busy_;
  s.running = true;
  s.wait = WaitKind::None;
  s.leaf.resume();
  s.running = false;
  --busy_;
  if (s.done) {
    // Only an error that left the outermost routine gets here; it is logged, and the other
    // routines go on.
    if (auto error = s.root.promise().error) {
      std::string where = "a routine";
      if (s.owned) {
        if (auto* owner = dynamic_cast<Component*>(Object::Find(s.owner)))
          where = "a routine of " + owner->TypeName() + " on '" + Log::PathOf(owner->Node()) + "'";
      }
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Error("Exception in " + where + ": " + e.what());
      } catch (...) {
        Log::Error("Exception in " + where + ": unknown error");
      }
    }
  }
}

bool RoutineScheduler::IsDue(const RoutineState& s) const {
  const TimeState& t = world_.GetTime();
  // A wait noted in frame 10 is first looked at in frame 11.
  if (t.frameCount <= s.waitFrame) return false;
  switch (s.wait) {
    case WaitKind::Frame: return true;
    // The small tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
    // still ends a wait due at 1.0.
    case WaitKind::Seconds: return t.gameTime + 1e-9 >= s.resumeAt;
    case WaitKind::UnscaledSeconds: return t.unscaledTime + 1e-9 >= s.resumeAt;
    case WaitKind::Until: return s.until && s.until();
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::ResumeDue() {
  ++busy_;
  // Routines started during this phase have already run to their first wait; they resume from
  // the next frame on (their waits record this frame).
  size_t count = states_.size();
  // Indices stay valid although routines may add to states_ meanwhile: the raised busy_ keeps
  // Collect from moving anything.
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *states_[i];
    if (s.done || s.cancelled || s.running) continue;
    bool due = false;
    try {
      due = IsDue(s);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
      // A condition that throws ends its routine instead of being asked again each frame.
      s.cancelled = true;
    }
    if (due) Run(s);
  }
  --busy_;
  if (busy_ == 0) Collect();
}

RoutineState* RoutineScheduler::Lookup(RoutineHandle handle) const {
  const uint64_t place = handle.id & 0xffffffffu;
  if (place == 0 || place > table_.size()) return nullptr;
  RoutineState* s = table_[place - 1];
  // A reused state has a new serial, so the whole id no longer matches an old handle.
  return s->id == handle.id && !s->done && !s->cancelled ? s : nullptr;
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
  RoutineState* s = Lookup(handle);
  if (s == nullptr) return false;
  // Only a mark: the frame is destroyed at once when the scheduler is idle, otherwise when the
  // outermost Run or ResumeDue is over.
  s->cancelled = true;
  if (busy_ == 0) Collect();
  return true;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  if (owner == nullptr || owner->routineCount_ == 0) return;
  ObjectId id = owner->Id();
  for (auto& s : states_)
    if (s->owned && s->owner == id) s->cancelled = true;
  if (busy_ == 0) Collect();
}

void RoutineScheduler::StopAll() {
  for (auto& s : states_) s->cancelled = true;
  if (busy_ == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Lookup(handle) != nullptr; }

int RoutineScheduler::Count() const {
  return static_cast<int>(std::count_if(states_.begin(), states_.end(),
                                        [](const auto& s) { return !s->done && !s->cancelled; }));
}

void RoutineScheduler::Collect() {
  // A running routine is still on the call stack, so its frame must wait for a later Collect even
  // if it is cancelled.
  const auto ended = [](const std::unique_ptr<RoutineState>& s) { return !s->running && (s->done || s->cancelled); };
  if (std::none_of(states_.begin(), states_.end(), ended)) return;
  // Take the finished states out first, keeping the others' order: destroying a coroutine frame
  // may run code that starts or stops other routines. The working list is the scheduler's own
  // (a Collect nested in that code makes one of its own).
  std::vector<std::unique_ptr<RoutineState>> finished = std::move(collecting_);
  finished.clear();
  size_t kept = 0;
  for (size_t i = 0; i < states_.size(); ++i) {
    if (ended(states_[i]))
      finished.push_back(std::move(states_[i]));
    else if (kept++ != i)
      states_[kept - 1] = std::move(states_[i]);
  }
  // Cuts off the emptied pointers at the end: with A, B, C and B ended, A and C now fill places 0
  // and 1.
  states_.resize(kept);
  for (auto& s : finished) {
    if (s->owned) {
      if (auto* owner = dynamic_cast<Component*>(Object::Find(s->owner))) --owner->routineCount_;
    }
    // Destroying the outermost frame also destroys the Routine objects held in it, and with them
    // the nested frames.
    if (s->root) s->root.destroy();
    s->root = {};
    s->until = nullptr;
  }
  // Handed back only after all the frames are gone, so a Start called from a frame's destruction
  // cannot pick up a state still being cleared.
  for (auto& s : finished) spare_.push_back(std::move(s));
  finished.clear();
  if (finished.capacity() > collecting_.capacity()) collecting_ = std::move(finished);
}

}  // namespace Engine
