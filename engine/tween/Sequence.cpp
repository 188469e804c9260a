/*
 * Builds a timeline through a handle: each call resolves the record again, checks that it may
 * still change, then adds an item or moves time. Tweens go through Place, which vets the child
 * before nesting it, while callbacks are added directly. A stale handle changes nothing, though a
 * bad time still throws.
 */
#include "engine/tween/Sequence.h"

#include <memory>

#include "engine/core/Errors.h"
#include "engine/tween/SequenceRecord.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

// Null means a stale handle or a record that is no sequence, and callers then do nothing. A
// started or nested sequence throws instead.
SequenceRecord* Sequence::ResolveForEdit() const {
  TweenRecord* r = Resolve();
  if (r == nullptr || r->kind != TweenRecord::Kind::Sequence) return nullptr;
  if (r->startedUp || r->position > 0.0) throw InvalidOperationError("A sequence cannot change once it has started");
  if (r->parent != nullptr) throw InvalidOperationError("A sequence inside another sequence cannot change");
  return static_cast<SequenceRecord*>(r);
}

// Every check comes before Add, so a rejected tween leaves the sequence as it was.
void Sequence::Place(double start, Tween tween) {
  SequenceRecord* sequence = ResolveForEdit();
  if (sequence == nullptr) return;
  TweenRecord* child = tween.Resolve();
  if (child == nullptr) return;  // a stale handle adds nothing
  if (tween.Manager() != Manager()) throw ArgumentError("A tween of another world cannot join this sequence");
  if (child == sequence) throw InvalidOperationError("A sequence cannot contain itself");
  if (child->parent != nullptr) throw InvalidOperationError("The tween is in a sequence already");
  if (child->startedUp || child->position > 0.0)
    throw InvalidOperationError("A tween that has started cannot join a sequence");
  // Without an end, it would leave the sequence no finite length and Append no place to put the
  // next item.
  if (child->IsInfinite()) throw InvalidOperationError("A tween with endless loops cannot join a sequence");
  sequence->Add({start, child, nullptr});
  Manager()->Nest(child, sequence);
}

Sequence Sequence::Append(Tween tween) {
  if (SequenceRecord* sequence = ResolveForEdit()) Place(sequence->duration, tween);
  return *this;
}

Sequence Sequence::Join(Tween tween) {
  if (SequenceRecord* sequence = ResolveForEdit()) Place(sequence->LastStart(), tween);
  return *this;
}

Sequence Sequence::Insert(float atTime, Tween tween) {
  // Written as a negated comparison so that NaN is rejected as well.
  if (!(atTime >= 0.0f)) throw ArgumentOutOfRangeError("atTime", "A time in a sequence cannot be negative.");
  Place(atTime, tween);
  return *this;
}

Sequence Sequence::AppendWait(float seconds) {
  if (!(seconds >= 0.0f)) throw ArgumentOutOfRangeError("seconds", "An interval cannot be negative.");
  // With a duration of 2, a wait of 0.5 puts the next appended item at 2.5. LastStart is
  // untouched, so a Join after the wait still lines up with the last item.
  if (SequenceRecord* sequence = ResolveForEdit()) sequence->duration += seconds;
  return *this;
}

Sequence Sequence::PrependWait(float seconds) {
  if (!(seconds >= 0.0f)) throw ArgumentOutOfRangeError("seconds", "An interval cannot be negative.");
  if (SequenceRecord* sequence = ResolveForEdit()) sequence->Shift(seconds);
  return *this;
}

Sequence Sequence::AppendCall(std::function<void()> callback) {
  if (SequenceRecord* sequence = ResolveForEdit())
    sequence->Add({sequence->duration, nullptr, std::make_shared<const std::function<void()>>(std::move(callback))});
  return *this;
}

Sequence Sequence::InsertCall(float atTime, std::function<void()> callback) {
  if (!(atTime >= 0.0f)) throw ArgumentOutOfRangeError("atTime", "A time in a sequence cannot be negative.");
  if (SequenceRecord* sequence = ResolveForEdit())
    sequence->Add({atTime, nullptr, std::make_shared<const std::function<void()>>(std::move(callback))});
  return *this;
}

}  // namespace Engine
