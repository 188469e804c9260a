#pragma once
// ChunksConfig: the config asset that describes one chunk stream — the chunks it may generate
// with their stage ranges, the chunks fixed to stages, and the level's recommended CP shown on
// the menu. A level is one such stream of chapters.
#include <string>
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

  // --- content check (in the game as under --validate) ---
  // Every id other than "None" names a ChunkAssetData file "Chunks/<id>.json" (the chunk itself
  // is checked where it loads). Engine::ContentCheckError at the id at fault.
  void OnCheckContent() const;
  // What the level run needs of a level's stream: chunks of type Chapter, at least one ordered
  // chunk (the order's length is when the level ends) and at least one chunk to generate past
  // them, and no "None" among them. Engine::ContentCheckError at the field at fault; the levels
  // config runs it on each level.
  void CheckAsLevel() const;
  // Whether `id` can name a file of the chunk folder: not empty, not "None", no folder part.
  static bool IsChunkFileName(const std::string& id);
  static constexpr const char* CHUNKS_FOLDER = "Chunks/";

 private:
  ChunksSystem::ChunkType chunkType_ = ChunksSystem::ChunkType::Chapter;
  std::vector<ChunkInfo> chunks_;
  std::vector<ChunkOrderInfo> order_;
  float chunkCP_ = 0.0f;
  Engine::SoundRef music_;
};

}  // namespace Corvane::ChunksSystem
