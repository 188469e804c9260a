/*
 * Binds a fixed entry's id and non-negative order to content keys, and turns the exact text "None"
 * into no id.
 */
#include "game/chunks/ChunkOrderInfo.h"

namespace Corvane::ChunksSystem {

ENGINE_REFLECT(ChunkOrderInfo) {
  type.Field("id", &ChunkOrderInfo::id_);
  type.Field("order", &ChunkOrderInfo::order_, Engine::NumberRange::NonNegative());
}

std::optional<std::string> ChunkOrderInfo::ID() const {
  if (id_ == noneId) return std::nullopt;
  return id_;
}

}  // namespace Corvane::ChunksSystem
