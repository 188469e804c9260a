#pragma once
// ChunkAssetData: the loadable asset behind one chunk id, "Chunks/<id>". It is loaded ahead of
// need (PreparedChunks) and its template instantiated when the stream adds that chunk; the
// template is written inline in the asset or named by path, and its root node carries a Chunk
// (checked at load).
#include <utility>

#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "game/chunks/Chunk.h"

namespace Corvane::ChunksSystem {

class ChunkAssetData {
  ENGINE_REFLECTED(ChunkAssetData);

 public:
  ChunkAssetData() = default;
  explicit ChunkAssetData(Engine::TemplateRef<ChunksSystem::Chunk> chunk) : chunk_(std::move(chunk)) {}

  // The chunk template; empty when the asset names none.
  const Engine::TemplateRef<ChunksSystem::Chunk>& Chunk() const { return chunk_; }

 private:
  Engine::TemplateRef<ChunksSystem::Chunk> chunk_;
};

}  // namespace Corvane::ChunksSystem
