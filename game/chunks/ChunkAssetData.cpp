/*
 * Registers the private template reference under the content key "chunk".
 */
#include "game/chunks/ChunkAssetData.h"

namespace Corvane::ChunksSystem {

ENGINE_REFLECT(ChunkAssetData) { type.Field("chunk", &ChunkAssetData::chunk_); }

}  // namespace Corvane::ChunksSystem
