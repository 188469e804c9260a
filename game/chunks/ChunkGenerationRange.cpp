/*
 * Binds the range's two fields to content keys and rejects a range that admits no stage.
 */
#include "game/chunks/ChunkGenerationRange.h"

#include "engine/assets/ContentError.h"
#include "engine/core/Format.h"

namespace Corvane::ChunksSystem {

ENGINE_REFLECT(ChunkGenerationRange) {
  type.Field("min", &ChunkGenerationRange::min_);
  type.Field("max", &ChunkGenerationRange::max_);
}

void ChunkGenerationRange::OnCheckContent() const {
  // {5, 3} is rejected, while {5, 0} passes as open-ended and {3, 3} admits stage 3 alone.
  if (max_ != 0 && max_ < min_)
    throw Engine::ContentCheckError(
        "/max", Engine::Format("expected 0 (no upper bound) or {0} (the min) or more, found {1}: the range admits no stage", min_, max_));
}

}  // namespace Corvane::ChunksSystem
