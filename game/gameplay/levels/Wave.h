#pragma once
// Wave: a group of enemies that appear together. Its node sits under the chapter's waves root and
// stays switched off until the chapter opens the wave; the enemies are the direct children that
// carry an Enemy, so arranging a wave is arranging its children.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/enemies/Enemy.h"

namespace Corvane::Gameplay::LevelSystem {

using WaveEnemyRef = Engine::Ref<Gameplay::Enemies::Enemy>;

class Wave : public Engine::Component {
  ENGINE_REFLECTED(Wave);

 public:
  // The enemies that join the chapter when the wave opens, in order.
  const std::vector<WaveEnemyRef>& Enemies() const { return enemies_; }
  // For waves put together in code.
  void SetEnemies(std::vector<WaveEnemyRef> enemies) { enemies_ = std::move(enemies); }

  // The list is always the Enemy of each direct child, in child order (children without one are
  // skipped), so a file never has to repeat what its children already say.
  void OnCheckContent() override;

 private:
  std::vector<WaveEnemyRef> enemies_;
};

}  // namespace Corvane::Gameplay::LevelSystem
