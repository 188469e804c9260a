#include "game/chunks/ChunksConfig.h"

namespace Corvane::ChunksSystem {

// Registered here, next to the only field of that type, so that it is linked wherever a stream
// configuration is read.
ENGINE_REFLECT_ENUM(ChunkType, {ChunkType::None, "None"}, {ChunkType::Chapter, "Chapter"});

ENGINE_REFLECT(ChunksConfig) {
  type.Field("chunkType", &ChunksConfig::chunkType_, Engine::HeaderAttribute("Main"));
  type.Field("chunks", &ChunksConfig::chunks_, Engine::HeaderAttribute("All chunks"));
  type.Field("order", &ChunksConfig::order_, Engine::HeaderAttribute("Chunks order"));
  type.Field("chunkCP", &ChunksConfig::chunkCP_);
  type.Field("music", &ChunksConfig::music_);
}

}  // namespace Corvane::ChunksSystem
