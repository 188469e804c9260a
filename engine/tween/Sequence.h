#pragma once
// Sequence: a handle to a timeline of tweens, intervals and callbacks, made by
// TweenManager::CreateSequence. Build it before its first update; after that it is locked. The
// tweens put in it belong to it from then on: it plays, loops, pauses and kills them, and their
// own handles only answer queries.
//
//   Sequence s = tweens.CreateSequence();
//   s.AppendCall([this] { button->SetLocalScale(Vec3::Zero()); })
//       .Append(tweens.Scale(button, 1.0f, t).WithEasing(bounceCurve))
//       .AppendWait(pause);
//   s.WithDelay(firstDelay).Repeat(Tween::INFINITE_LOOPS).KeepWhenDone();
//
// Callbacks fire when the playhead passes their time, in time order (items at the same time in
// the order they were added); a yoyo loop playing backwards passes them too.
#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

class SequenceRecord;

class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the sequence so far.
  Sequence Append(Tween tween);
  // At the same time as the item added last.
  Sequence Join(Tween tween);
  Sequence Insert(float atTime, Tween tween);
  // Moves the end of the sequence on: what is appended next starts later.
  Sequence AppendWait(float seconds);
  // Moves everything in the sequence later.
  Sequence PrependWait(float seconds);
  Sequence AppendCall(std::function<void()> callback);
  Sequence InsertCall(float atTime, std::function<void()> callback);

 private:
  friend class TweenManager;
  SequenceRecord* ResolveForEdit() const;
  void Place(double start, Tween tween);
};

}  // namespace Engine
