#pragma once
// ChunkGenerationRange: the stages at which a chunk may be generated. A stage is the number of
// chunks the stream generated before the one being chosen (the first chunk is stage 0). A max
// of 0 means "no upper bound", so {2, 0} admits every stage from 2 on and {0, 0} every stage.
#include <cstdint>

#include "engine/assets/Reflection.h"

namespace Corvane::ChunksSystem {

class ChunkGenerationRange {
  ENGINE_REFLECTED(ChunkGenerationRange);

 public:
  ChunkGenerationRange() = default;
  ChunkGenerationRange(uint32_t min, uint32_t max) : min_(min), max_(max) {}

  uint32_t MIN() const { return min_; }
  uint32_t MAX() const { return max_; }

  // min <= stage and (max == 0 or stage <= max).
  bool Contains(uint32_t stage) const { return min_ <= stage && (max_ == 0 || stage <= max_); }

  // A max below the min (other than 0) admits no stage: Engine::ContentCheckError at "/max".
  void OnCheckContent() const;

 private:
  uint32_t min_ = 0;
  uint32_t max_ = 0;
};

}  // namespace Corvane::ChunksSystem
