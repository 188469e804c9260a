/*
 * Binds the authored keys of a wave entry to its members; a condition's number counts only while
 * its matching flag is set.
 */
#include "game/gameplay/levels/WaveData.h"

namespace Corvane::Gameplay::LevelSystem {

ENGINE_REFLECT(WaveData) {
  type.Field("itemName", &WaveData::itemName);
  type.Field("wave", &WaveData::wave_);
  type.Field("isByTimeout", &WaveData::isByTimeout_);
  type.Field("timeout", &WaveData::timeout_);
  type.Field("isByLeftSpawnCount", &WaveData::isByLeftSpawnCount_);
  type.Field("leftSpawnCount", &WaveData::leftSpawnCount_);
}

}  // namespace Corvane::Gameplay::LevelSystem
