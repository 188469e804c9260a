#pragma once
// ChunkType: the kind of chunks a stream generates. The level run drives the stream whose chunks
// are chapters; other kinds can run beside it (scenery, say) without ending the level.
#include <cstdint>

namespace Corvane::ChunksSystem {

enum class ChunkType : uint8_t {
  None = 0,
  Chapter = 1,
};

}  // namespace Corvane::ChunksSystem
