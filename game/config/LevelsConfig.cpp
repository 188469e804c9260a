/*
 * Registers the level list and its distances as content fields, looks up a level by a number
 * counted from 1, and checks the list. The check walks the levels in order and throws at the first
 * problem, so later levels go unchecked until that one is mended. Level() guards its own lookup
 * again at run time.
 */
#include "game/config/LevelsConfig.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Corvane::Configuration {

ENGINE_REFLECT(LevelsConfig) {
  type.Field("levelsConfig", &LevelsConfig::levelsConfig_);
  type.Field("runoutSpaceLenght", &LevelsConfig::runoutSpaceLenght_, Engine::NumberRange::NonNegative());
  type.Field("minDistanceToUpdateChunk", &LevelsConfig::minDistanceToUpdateChunk_, Engine::NumberRange::Positive());
  type.Field("distanceExtendChunkToDelete", &LevelsConfig::distanceExtendChunkToDelete_, Engine::NumberRange::NonNegative());
}

std::shared_ptr<const ChunksSystem::ChunksConfig> LevelsConfig::Level(int levelNumber) const {
  if (levelNumber < 1 || levelNumber > Count())
    throw Engine::IndexOutOfRangeError(
        Engine::Format("Level {0} is not configured: the levels config holds levels 1 to {1}", levelNumber, Count()));
  // The range check above must come first: it rules out 0 and negatives, which would wrap to a
  // huge index in the cast. With three levels, number 3 reads element 2.
  auto level = levelsConfig_[static_cast<size_t>(levelNumber - 1)].Shared();
  if (!level) throw Engine::NullReferenceError(Engine::Format("Level {0} of the levels config is empty", levelNumber));
  return level;
}

void LevelsConfig::OnCheckContent() const {
  if (levelsConfig_.empty())
    throw Engine::ContentCheckError("/levelsConfig", "no level is configured; the menu has nothing to start");
  for (size_t i = 0; i < levelsConfig_.size(); ++i) {
    const Engine::AssetRef<ChunksSystem::ChunksConfig>& level = levelsConfig_[i];
    // The JSON path counts from 0 and the text from 1: an empty third entry gives
    // "/levelsConfig/2" and "level 3".
    if (!level)
      throw Engine::ContentCheckError(Engine::Format("/levelsConfig/{0}", i),
                                      Engine::Format("level {0} has no chunk configuration", i + 1));
    const ChunksSystem::ChunksConfig* stream = level.Get();
    if (stream == nullptr) continue;  // still loading (a cycle): checked where it loads
    try {
      stream->CheckAsLevel();
    } catch (const Engine::ContentCheckError& e) {
      // Reported in the level's own file, where it is mended.
      const std::string& path = level.Path();
      // An empty path stays empty so that the next line can tell an inline level; "levels/one"
      // becomes "levels/one.json", and a path with an extension is kept.
      std::string file = path.empty() || !Engine::AssetPath::Extension(path).empty() ? path : path + ".json";
      throw Engine::ContentError(file.empty() ? std::string("<inline level>") : file, e.JsonPath(),
                                 Engine::Format("{0} (level {1})", e.Detail(), i + 1));
    }
  }
}

}  // namespace Corvane::Configuration
