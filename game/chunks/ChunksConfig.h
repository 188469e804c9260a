#pragma once
// ChunksConfig: the config asset that describes one chunk stream — the chunks it may generate
// with their stage ranges, the chunks fixed to stages, and the level's recommended CP shown on
// the menu. A level is one such stream of chapters.
#include <utility>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "game/chunks/ChunkInfo.h"
#include "game/chunks/ChunkOrderInfo.h"
#include "game/chunks/ChunkType.h"

namespace Corvane::ChunksSystem {

class ChunksConfig {
  ENGINE_REFLECTED(ChunksConfig);

 public:
  ChunksConfig() = default;
  ChunksConfig(ChunksSystem::ChunkType chunkType, std::vector<ChunkInfo> chunks, std::vector<ChunkOrderInfo> order,
               float chunkCp = 0.0f)
      : chunkType_(chunkType), chunks_(std::move(chunks)), order_(std::move(order)), chunkCP_(chunkCp) {}

  ChunksSystem::ChunkType ChunkType() const { return chunkType_; }
  const std::vector<ChunkInfo>& Chunks() const { return chunks_; }
  const std::vector<ChunkOrderInfo>& Order() const { return order_; }
  float ChunkCp() const { return chunkCP_; }
  // The level's music: its area's loop.
  const Engine::SoundRef& Music() const { return music_; }

 private:
  ChunksSystem::ChunkType chunkType_ = ChunksSystem::ChunkType::Chapter;
  std::vector<ChunkInfo> chunks_;
  std::vector<ChunkOrderInfo> order_;
  float chunkCP_ = 0.0f;
  Engine::SoundRef music_;
};

}  // namespace Corvane::ChunksSystem
