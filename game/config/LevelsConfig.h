#pragma once
// LevelsConfig: the game's levels, one chunk-stream configuration each (level n is element
// n - 1; each level is a ChunksConfig asset of its own, named by path or written inline), with the distances the chunk stream works with and the run-out space every chapter
// adds beyond its play area.
#include <memory>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "game/chunks/ChunksConfig.h"

namespace Corvane::Configuration {

class LevelsConfig {
  ENGINE_REFLECTED(LevelsConfig);

 public:
  LevelsConfig() = default;
  LevelsConfig(std::vector<Engine::AssetRef<ChunksSystem::ChunksConfig>> levels, float runoutSpaceLenght, float minDistanceToUpdateChunk,
               float distanceExtendChunkToDelete)
      : levelsConfig_(std::move(levels)),
        runoutSpaceLenght_(runoutSpaceLenght),
        minDistanceToUpdateChunk_(minDistanceToUpdateChunk),
        distanceExtendChunkToDelete_(distanceExtendChunkToDelete) {}

  const std::vector<Engine::AssetRef<ChunksSystem::ChunksConfig>>& Array() const { return levelsConfig_; }
  int Count() const { return static_cast<int>(levelsConfig_.size()); }
  float RunoutSpaceLenght() const { return runoutSpaceLenght_; }
  float MINDistanceToUpdateChunk() const { return minDistanceToUpdateChunk_; }
  float DistanceExtendChunkToDelete() const { return distanceExtendChunkToDelete_; }

  // The stream configuration of a level counted from 1. Throws Engine::IndexOutOfRangeError for
  // a number outside 1..Count() and Engine::NullReferenceError for an empty entry.
  std::shared_ptr<const ChunksSystem::ChunksConfig> Level(int levelNumber) const;

  // A list without levels, or with an empty entry, is a content error (the menu has nothing to
  // offer); each level checks itself (ChunksConfig).
  void OnCheckContent() const;

 private:
  std::vector<Engine::AssetRef<ChunksSystem::ChunksConfig>> levelsConfig_;
  float runoutSpaceLenght_ = 0.0f;
  float minDistanceToUpdateChunk_ = 0.0f;
  float distanceExtendChunkToDelete_ = 0.0f;
};

}  // namespace Corvane::Configuration
