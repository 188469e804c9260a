/*
 * A handle holds no pointer to its tween, only a slot and a manager id, each with a generation,
 * and every call looks the record up again. When the lookup fails, queries return false or zero
 * and settings and control calls do nothing. Settings write straight to the record and return the
 * handle for chaining, while control calls go through the manager. Timing settings are refused
 * once a tween is nested, and some also once it has started.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <memory>

#include "engine/core/BlockPool.h"
#include "engine/core/Errors.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace Engine {

namespace {

TweenCallback Wrap(std::function<void()> callback) {
  // An empty function becomes a null pointer, so passing one to a When... method removes the
  // callback set before.
  if (!callback) return nullptr;
  // From the block pool: a tween given a callback in the fight allocates nothing for it.
  return std::allocate_shared<const std::function<void()>>(BlockPool::Allocator<std::function<void()>>(),
                                                           std::move(callback));
}

// Later items of a sequence may have been placed by this tween's length, so its delay and loops
// must not change after nesting.
void RequireOwnTiming(const TweenRecord* r) {
  if (r->parent != nullptr) throw InvalidOperationError("The timing of a tween inside a sequence is fixed");
}

// Either sign counts as started: startup has run, or the playhead has left 0.
void RequireNotStarted(const TweenRecord* r, const char* what) {
  if (r->startedUp || r->position > 0.0)
    throw InvalidOperationError(std::string("The ") + what + " of a tween cannot change once it has started");
}

}  // namespace

TweenManager* Tween::Manager() const {
  // Slot 0 stands for no tween. Looking the manager up by id and generation, not by pointer, lets
  // a handle outlive it.
  return slot_ == 0 ? nullptr : TweenManager::FromId(manager_, managerGeneration_);
}

TweenRecord* Tween::Resolve() const {
  TweenManager* manager = Manager();
  return manager != nullptr ? manager->Lookup(slot_, generation_) : nullptr;
}

// --- queries ---------------------------------------------------------------------------------

bool Tween::IsActive() const {
  TweenRecord* r = Resolve();
  // The record can still be found after its target has died, so both are checked.
  return r != nullptr && r->TargetAlive();
}

bool Tween::IsPlaying() const {
  TweenRecord* r = Resolve();
  if (r == nullptr || !r->TargetAlive()) return false;
  // A nested tween is moved by its outermost sequence, so that one's state decides. A child whose
  // own part is over still counts as playing while the root runs.
  TweenRecord* root = r->Root();
  return root->playing && !root->complete && root->TargetAlive();
}

bool Tween::IsComplete() const {
  TweenRecord* r = Resolve();
  return r != nullptr && r->complete;
}

bool Tween::IsNested() const {
  TweenRecord* r = Resolve();
  return r != nullptr && r->parent != nullptr;
}

double Tween::Duration(bool includeLoops) const {
  TweenRecord* r = Resolve();
  if (r == nullptr) return 0.0;
  return includeLoops ? r->TotalDuration() : r->duration;
}

double Tween::Delay() const {
  TweenRecord* r = Resolve();
  return r != nullptr ? r->delay : 0.0;
}

int Tween::Loops() const {
  TweenRecord* r = Resolve();
  return r != nullptr ? r->loops : 0;
}

double Tween::Position() const {
  TweenRecord* r = Resolve();
  return r != nullptr ? r->position : 0.0;
}

int Tween::CompletedLoops() const {
  TweenRecord* r = Resolve();
  // The count is 64-bit in the record; capping it keeps a long endless tween from wrapping to a
  // negative number.
  return r != nullptr ? static_cast<int>(std::min<int64_t>(r->completedLoops, INT_MAX)) : 0;
}

// --- settings --------------------------------------------------------------------------------

Tween Tween::WithDelay(float seconds) {
  if (TweenRecord* r = Resolve()) {
    // The negated comparison also rejects NaN. It runs only for a live tween, so a stale handle
    // ignores even a bad value.
    if (!(seconds >= 0.0f)) throw ArgumentOutOfRangeError("seconds", "A delay cannot be negative.");
    RequireOwnTiming(r);
    RequireNotStarted(r, "delay");
    r->delay = seconds;
  }
  return *this;
}

Tween Tween::Repeat(int loops, RepeatMode type) {
  if (TweenRecord* r = Resolve()) {
    if (loops < -1) throw ArgumentOutOfRangeError("loops", "A loop count is -1 (endless) or at least 0.");
    RequireOwnTiming(r);
    // A count of 0 is stored as 1. Unlike the delay, loops may still be changed after the tween
    // has started.
    r->loops = loops == 0 ? 1 : (loops == INFINITE_LOOPS ? -1 : loops);
    r->repeatMode = type;
  }
  return *this;
}

Tween Tween::WithEasing(Ease ease) {
  if (TweenRecord* r = Resolve()) {
    r->ease = ease;
    // Curve and function are both dropped so that neither outlives the choice of a named easing;
    // the other two overloads likewise clear each other.
    r->easeCurve.reset();
    r->easeFunction.reset();
  }
  return *this;
}

Tween Tween::WithEasing(const Curve& curve) {
  if (TweenRecord* r = Resolve()) {
    if (curve.Empty()) throw ArgumentError("An easing curve needs at least one key");
    // The record keeps its own copy, so the caller's curve may change or go away afterwards.
    r->easeCurve = std::make_shared<const Curve>(curve);
    r->easeFunction.reset();
  }
  return *this;
}

Tween Tween::WithEasing(EaseFunction ease) {
  if (TweenRecord* r = Resolve()) {
    // Calling an empty std::function throws, so it is refused here instead of failing in the
    // middle of an update.
    if (!ease) throw ArgumentError("A custom easing needs a function");
    r->easeFunction = std::make_shared<const EaseFunction>(std::move(ease));
    r->easeCurve.reset();
  }
  return *this;
}

Tween Tween::AsOffset(bool relative) {
  if (TweenRecord* r = Resolve()) {
    // Node and path tweens read this flag only in Startup, so a later change would not reach the
    // end points already worked out.
    RequireNotStarted(r, "relative setting");
    r->relative = relative;
  }
  return *this;
}

Tween Tween::KeepWhenDone(bool keep) {
  if (TweenRecord* r = Resolve()) r->keepWhenDone = keep;
  return *this;
}

Tween Tween::OnUnscaledClock(bool ignore) {
  if (TweenRecord* r = Resolve()) r->unscaledClock = ignore;
  return *this;
}

Tween Tween::BindTo(const Object* target) {
  // Binding changes whose lifetime the tween follows, not what it moves: a node tween still writes
  // to its own node. Null stores an empty id.
  if (TweenRecord* r = Resolve()) r->target = target != nullptr ? target->Id() : ObjectId{};
  return *this;
}

Tween Tween::WhenStarted(std::function<void()> callback) {
  // There is one callback of each kind, so a second call replaces the first.
  if (TweenRecord* r = Resolve()) r->Callbacks().onStart = Wrap(std::move(callback));
  return *this;
}

Tween Tween::WhenUpdated(std::function<void()> callback) {
  if (TweenRecord* r = Resolve()) r->Callbacks().onUpdate = Wrap(std::move(callback));
  return *this;
}

Tween Tween::WhenLoopDone(std::function<void()> callback) {
  if (TweenRecord* r = Resolve()) r->Callbacks().onStepComplete = Wrap(std::move(callback));
  return *this;
}

Tween Tween::WhenDone(std::function<void()> callback) {
  if (TweenRecord* r = Resolve()) r->Callbacks().onComplete = Wrap(std::move(callback));
  return *this;
}

Tween Tween::WhenPaused(std::function<void()> callback) {
  if (TweenRecord* r = Resolve()) r->Callbacks().onPause = Wrap(std::move(callback));
  return *this;
}

Tween Tween::WhenKilled(std::function<void()> callback) {
  if (TweenRecord* r = Resolve()) r->Callbacks().onKill = Wrap(std::move(callback));
  return *this;
}

// --- control ---------------------------------------------------------------------------------

void Tween::Pause() {
  // Manager() cannot be null here, since Resolve has just found the record through it. A stale
  // handle does nothing, which lets PathTweenComponent make these calls without checking that its
  // tween exists.
  if (TweenRecord* r = Resolve()) Manager()->Pause(r);
}

void Tween::Play() {
  if (TweenRecord* r = Resolve()) Manager()->Play(r);
}

void Tween::Restart(bool includeDelay) {
  if (TweenRecord* r = Resolve()) Manager()->Restart(r, includeDelay);
}

void Tween::Kill(bool complete) {
  if (TweenRecord* r = Resolve()) Manager()->Kill(r, complete);
}

}  // namespace Engine
