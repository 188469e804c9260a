#pragma once
// SequenceRecord: a timeline of nested tweens and callbacks placed at times. The sequence owns
// the timing of what it holds: nested tweens are moved by it, never by the manager's pass.
#include <vector>

#include "engine/tween/TweenRecord.h"

namespace Engine {

class SequenceRecord final : public TweenRecord {
 public:
  struct Item {
    double start = 0.0;
    TweenRecord* tween = nullptr;  // lives in the manager's slots; killed with the sequence
    TweenCallback callback;
  };

  SequenceRecord() : TweenRecord(Kind::Sequence) {}

  // Places a nested tween or a callback at `start`; items at the same time keep the order they
  // were added in. The sequence lasts at least to the end of every item.
  void Add(Item item);
  // Moves everything later by `seconds`.
  void Shift(double seconds);
  double LastStart() const { return lastStart_; }
  const std::vector<Item>& Items() const { return items_; }

  void Rewind() override;
  void ResetProgress() override;

 protected:
  void Render(double fromTau, double toTau, bool backward, bool inclusiveStart) override;
  void OnLoopRestart() override;

 private:
  void RenderForward(double from, double to, bool inclusive, uint32_t rootEpoch);
  void RenderBackward(double from, double to, uint32_t rootEpoch);
  // False when the nested tween's target is gone (the whole sequence then ends quietly) or a
  // callback stopped the sequence.
  bool Move(TweenRecord* tween, double local, uint32_t rootEpoch);

  std::vector<Item> items_;
  double lastStart_ = 0.0;
};

}  // namespace Engine
