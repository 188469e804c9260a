/*
 * Keeps a timeline's items sorted by start time and turns each step of the playhead into moves of
 * nested tweens and calls of callbacks. Render warps the step by the sequence's easing, then walks
 * the items forward or backward. Both walks stop as soon as the root is dead or its epoch has
 * changed, because a callback may have killed or restarted the whole tree.
 */
#include "engine/tween/SequenceRecord.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace Engine {

void SequenceRecord::Add(Item item) {
  double end = item.start + (item.tween != nullptr ? item.tween->TotalDuration() : 0.0);
  // Finds the first item that starts later, so equal starts keep their order: with starts 0, 1, 1,
  // 2 a new item at 1 goes in at index 3.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double t, const Item& i) { return t < i.start; });
  lastStart_ = item.start;
  items_.insert(at, std::move(item));
  duration = std::max(duration, end);
}

void SequenceRecord::Shift(double seconds) {
  for (Item& item : items_) item.start += seconds;
  lastStart_ += seconds;
  duration += seconds;
}

void SequenceRecord::ResetProgress() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->tween != nullptr) it->tween->ResetProgress();
  TweenRecord::ResetProgress();
}

void SequenceRecord::Rewind() {
  // Latest first, so that the earliest tween of a property leaves its start value showing.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->tween != nullptr && it->tween->startedUp) it->tween->Rewind();
  TweenRecord::ResetProgress();
}

void SequenceRecord::OnLoopRestart() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->tween != nullptr) it->tween->ResetProgress();
}

bool SequenceRecord::Move(TweenRecord* tween, double local, uint32_t rootEpoch) {
  if (!tween->TargetAlive()) {
    manager->KillQuietly(Root());
    return false;
  }
  tween->Goto(local);
  // Goto can run user callbacks, so the root is checked again before the caller touches the next
  // item.
  return !Root()->dead && Root()->epoch == rootEpoch;
}

void SequenceRecord::Render(double fromTau, double toTau, bool /*backward*/, bool inclusiveStart) {
  const uint32_t rootEpoch = Root()->epoch;
  // A sequence's own easing warps its whole timeline.
  double from = fromTau, to = toTau;
  if (easeFunction || easeCurve || ease != Ease::Linear) {
    from = duration * EasedFraction(fromTau);
    to = duration * EasedFraction(toTau);
  }
  // The direction comes from the warped times, not from the flag, since an easing that overshoots
  // can run back while time goes forward.
  if (to >= from || inclusiveStart)
    RenderForward(from, to, inclusiveStart, rootEpoch);
  else
    RenderBackward(from, to, rootEpoch);
}

void SequenceRecord::RenderForward(double from, double to, bool inclusive, uint32_t rootEpoch) {
  // Index-based: a callback cannot add items (a started sequence is locked), but stay safe.
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.start > to) break;
    if (item.tween == nullptr) {
      // The step is open at its start, so a callback at 1 fires in the step 0 to 1 and not again
      // in 1 to 2.
      bool reached = inclusive ? item.start >= from : item.start > from;
      if (!reached) continue;
      TweenCallback callback = item.callback;
      Fire(callback, "sequence callback");
      if (Root()->dead || Root()->epoch != rootEpoch) return;
      continue;
    }
    TweenRecord* tween = item.tween;
    // Capped at the tween's end: one lasting 0.5 that starts at 1 gets 0.5, not 2, when the
    // playhead is at 3.
    double local = std::min(to - item.start, tween->TotalDuration());
    if (tween->startedUp && !tween->fresh && tween->position == local) continue;
    if (!Move(tween, local, rootEpoch)) return;
  }
}

void SequenceRecord::RenderBackward(double from, double to, uint32_t rootEpoch) {
  for (size_t n = items_.size(); n > 0; --n) {
    const Item& item = items_[n - 1];
    if (item.tween == nullptr) {
      // Mirrors the forward rule: going from 2 to 1 fires a callback at 1 but not one at 2.
      if (item.start >= to && item.start < from) {
        TweenCallback callback = item.callback;
        Fire(callback, "sequence callback");
        if (Root()->dead || Root()->epoch != rootEpoch) return;
      }
      continue;
    }
    TweenRecord* tween = item.tween;
    if (!tween->startedUp || tween->fresh) continue;  // never reached, or back at its start
    double local = std::clamp(to - item.start, 0.0, tween->TotalDuration());
    if (tween->position == local) continue;
    if (!Move(tween, local, rootEpoch)) return;
  }
}

}  // namespace Engine
