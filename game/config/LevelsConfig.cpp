#include "game/config/LevelsConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Corvane::Configuration {

ENGINE_REFLECT(LevelsConfig) {
  type.Field("levelsConfig", &LevelsConfig::levelsConfig_);
  type.Field("runoutSpaceLenght", &LevelsConfig::runoutSpaceLenght_);
  type.Field("minDistanceToUpdateChunk", &LevelsConfig::minDistanceToUpdateChunk_);
  type.Field("distanceExtendChunkToDelete", &LevelsConfig::distanceExtendChunkToDelete_);
}

const ChunksSystem::ChunksConfig& LevelsConfig::Level(int levelNumber) const {
  if (levelNumber < 1 || levelNumber > Count())
    throw Engine::IndexOutOfRangeError(
        Engine::Format("Level {0} is not configured: the levels config holds levels 1 to {1}", levelNumber, Count()));
  return levelsConfig_[static_cast<size_t>(levelNumber - 1)];
}

void LevelsConfig::OnValidate() const {
  if (!Engine::Assets::IsValidating()) return;
  if (levelsConfig_.empty()) Engine::Log::Error("LevelsConfig: no level is configured; the menu has nothing to start");
}

}  // namespace Corvane::Configuration
