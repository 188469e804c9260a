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

std::shared_ptr<const ChunksSystem::ChunksConfig> LevelsConfig::Level(int levelNumber) const {
  if (levelNumber < 1 || levelNumber > Count())
    throw Engine::IndexOutOfRangeError(
        Engine::Format("Level {0} is not configured: the levels config holds levels 1 to {1}", levelNumber, Count()));
  auto level = levelsConfig_[static_cast<size_t>(levelNumber - 1)].Shared();
  if (!level) throw Engine::NullReferenceError(Engine::Format("Level {0} of the levels config is empty", levelNumber));
  return level;
}

void LevelsConfig::OnCheckContent() const {
  if (!Engine::Assets::IsValidating()) return;
  if (levelsConfig_.empty()) Engine::Log::Error("LevelsConfig: no level is configured; the menu has nothing to start");
  for (size_t i = 0; i < levelsConfig_.size(); ++i)
    if (!levelsConfig_[i]) Engine::Log::Error(Engine::Format("LevelsConfig: level {0} has no chunk configuration", i + 1));
}

}  // namespace Corvane::Configuration
