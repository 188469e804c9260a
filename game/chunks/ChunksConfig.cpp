#include "game/chunks/ChunksConfig.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Format.h"
#include "game/chunks/ChunkAssetData.h"

namespace Corvane::ChunksSystem {

// Registered here, next to the only field of that type, so that it is linked wherever a stream
// configuration is read.
ENGINE_REFLECT_ENUM(ChunkType, {ChunkType::None, "None"}, {ChunkType::Chapter, "Chapter"});

ENGINE_REFLECT(ChunksConfig) {
  type.Field("chunkType", &ChunksConfig::chunkType_, Engine::HeaderAttribute("Main"));
  type.Field("chunks", &ChunksConfig::chunks_, Engine::HeaderAttribute("All chunks"));
  type.Field("order", &ChunksConfig::order_, Engine::HeaderAttribute("Chunks order"));
  type.Field("chunkCP", &ChunksConfig::chunkCP_, Engine::NumberRange::NonNegative());
  type.Field("music", &ChunksConfig::music_);
}

bool ChunksConfig::IsChunkFileName(const std::string& id) {
  if (id.empty() || id == "." || id == ".." || id == ChunkInfo::noneId) return false;
  for (char c : id)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

namespace {

// An id written in a stream names a chunk asset ("None" is the content's "no chunk").
void CheckChunkId(const std::string& id, const std::string& where) {
  if (id == ChunkInfo::noneId) return;
  if (!ChunksConfig::IsChunkFileName(id))
    throw Engine::ContentCheckError(
        where, Engine::Format("the chunk id \"{0}\" names no chunk: an id is the name of a file in the chunk folder \"{1}\" "
                              "(\"Level1_Chapter1\" for {1}Level1_Chapter1.json), without folders",
                              id, ChunksConfig::CHUNKS_FOLDER));
  const std::string path = ChunksConfig::CHUNKS_FOLDER + id;
  // The chunk asset itself is checked where it loads (and on its own under --validate).
  if (!Engine::Assets::Exists<ChunkAssetData>(path))
    throw Engine::ContentCheckError(
        where, Engine::Format("the chunk id \"{0}\" names no chunk: {1}.json is not there or is no ChunkAssetData", id, path));
}

}  // namespace

void ChunksConfig::OnCheckContent() const {
  for (size_t i = 0; i < chunks_.size(); ++i) CheckChunkId(chunks_[i].RawId(), Engine::Format("/chunks/{0}/id", i));
  for (size_t i = 0; i < order_.size(); ++i) CheckChunkId(order_[i].RawId(), Engine::Format("/order/{0}/id", i));
}

void ChunksConfig::CheckAsLevel() const {
  if (chunkType_ != ChunksSystem::ChunkType::Chapter)
    throw Engine::ContentCheckError("/chunkType", "a level's stream generates chapters: its chunkType is \"Chapter\"");
  if (order_.empty())
    throw Engine::ContentCheckError(
        "/order", "a level needs at least one ordered chunk: the order's length is the number of chapters to win");
  if (chunks_.empty())
    throw Engine::ContentCheckError(
        "/chunks", "a level needs at least one chunk to generate past its ordered ones (the play area slides into it)");
  auto noNone = [](const std::string& id, const std::string& where) {
    if (id == ChunkInfo::noneId)
      throw Engine::ContentCheckError(where, "a level's chunk is never \"None\": the level run would have no chapter there");
  };
  for (size_t i = 0; i < chunks_.size(); ++i) noNone(chunks_[i].RawId(), Engine::Format("/chunks/{0}/id", i));
  for (size_t i = 0; i < order_.size(); ++i) noNone(order_[i].RawId(), Engine::Format("/order/{0}/id", i));
}

}  // namespace Corvane::ChunksSystem
