/*
 * Binds a generated chunk's fields to content keys and turns the "None" id into an empty optional.
 */
#include "game/chunks/ChunkInfo.h"

namespace Corvane::ChunksSystem {

ENGINE_REFLECT(ChunkInfo) {
  type.Field("id", &ChunkInfo::id_);
  type.Field("range", &ChunkInfo::range_);
}

std::optional<std::string> ChunkInfo::ID() const {
  if (id_ == noneId) return std::nullopt;
  return id_;
}

}  // namespace Corvane::ChunksSystem
