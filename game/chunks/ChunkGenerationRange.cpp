/*
 * Binds the two private stage bounds to the content keys "min" and "max".
 */
#include "game/chunks/ChunkGenerationRange.h"

namespace Corvane::ChunksSystem {

ENGINE_REFLECT(ChunkGenerationRange) {
  type.Field("min", &ChunkGenerationRange::min_);
  type.Field("max", &ChunkGenerationRange::max_);
}

}  // namespace Corvane::ChunksSystem
