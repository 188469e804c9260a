/*
 * Ties the fields of a wave entry to their names in content, with the timeout and the left-spawn
 * count limited to zero or more.
 */
#include "game/gameplay/levels/WaveData.h"

namespace Corvane::Gameplay::LevelSystem {

ENGINE_REFLECT(WaveData) {
  type.Field("itemName", &WaveData::itemName);
  type.Field("wave", &WaveData::wave_);
  type.Field("isByTimeout", &WaveData::isByTimeout_);
  type.Field("timeout", &WaveData::timeout_, Engine::NumberRange::NonNegative());
  type.Field("isByLeftSpawnCount", &WaveData::isByLeftSpawnCount_);
  type.Field("leftSpawnCount", &WaveData::leftSpawnCount_, Engine::NumberRange::NonNegative());
}

}  // namespace Corvane::Gameplay::LevelSystem
