#pragma once
// ChunkInfo: one chunk a stream may generate, by asset id, and the stages where it may appear.
// The id "None" is the content's way of writing "no chunk" and reads back as none.
#include <optional>
#include <string>
#include <utility>

#include "engine/assets/Reflection.h"
#include "game/chunks/ChunkGenerationRange.h"

namespace Corvane::ChunksSystem {

class ChunkInfo {
  ENGINE_REFLECTED(ChunkInfo);

 public:
  static constexpr const char* noneId = "None";

  ChunkInfo() = default;
  ChunkInfo(std::string id, ChunkGenerationRange range) : id_(std::move(id)), range_(range) {}

  // The id, or none when it is "None" (an empty id stays the empty string).
  std::optional<std::string> ID() const;
  const ChunkGenerationRange& Range() const { return range_; }
  // The id as written.
  const std::string& RawId() const { return id_; }

 private:
  std::string id_;
  ChunkGenerationRange range_;
};

}  // namespace Corvane::ChunksSystem
