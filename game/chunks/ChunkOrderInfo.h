#pragma once
// ChunkOrderInfo: a chunk fixed to one stage of a stream. Fixed entries win over the generated
// ones, so a level's chapters can be laid out stage by stage; the number of entries is also the
// number of chapters that must be completed to finish the level.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/assets/Reflection.h"

namespace Corvane::ChunksSystem {

class ChunkOrderInfo {
  ENGINE_REFLECTED(ChunkOrderInfo);

 public:
  static constexpr const char* noneId = "None";

  ChunkOrderInfo() = default;
  ChunkOrderInfo(std::string id, int32_t order) : id_(std::move(id)), order_(order) {}

  // The id, or none when it is "None" (an empty id stays the empty string).
  std::optional<std::string> ID() const;
  // The stage at which this chunk is placed.
  int32_t Order() const { return order_; }
  // The id as written.
  const std::string& RawId() const { return id_; }

 private:
  std::string id_;
  int32_t order_ = 0;
};

}  // namespace Corvane::ChunksSystem
