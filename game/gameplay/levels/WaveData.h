#pragma once
// WaveData: one entry of a chapter's wave list — the wave it opens and when the wave after it
// may open: on a timer counted from this wave's opening, once few enough enemies that entered
// with a spawn effect are left, or both. An entry with neither condition holds the next wave back
// for good, which only makes sense for the last entry.
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "game/gameplay/levels/Wave.h"
#include "game/utils/SerializableItemWithName.h"

namespace Corvane::Gameplay::LevelSystem {

class WaveData : public Utils::SerializableItemWithName {
  ENGINE_REFLECTED(WaveData);

 public:
  WaveData() = default;
  explicit WaveData(LevelSystem::Wave* wave) : wave_(wave) {}

  LevelSystem::Wave* Wave() const { return wave_.Get(); }
  bool IsByTimeout() const { return isByTimeout_; }
  // Seconds of game time from this wave's opening.
  float Timeout() const { return timeout_; }
  bool IsByLeftSpawnCount() const { return isByLeftSpawnCount_; }
  int LeftSpawnCount() const { return leftSpawnCount_; }

  // For wave lists put together in code.
  WaveData& SetByTimeout(float seconds) {
    isByTimeout_ = true;
    timeout_ = seconds;
    return *this;
  }
  WaveData& SetByLeftSpawnCount(int count) {
    isByLeftSpawnCount_ = true;
    leftSpawnCount_ = count;
    return *this;
  }

  std::string ArrayItemNameDefault() const override { return "Wave "; }

 private:
  Engine::Ref<LevelSystem::Wave> wave_;
  bool isByTimeout_ = false;
  float timeout_ = 0.0f;
  bool isByLeftSpawnCount_ = false;
  int leftSpawnCount_ = 0;
};

}  // namespace Corvane::Gameplay::LevelSystem
