/*
 * Rebuilds a wave's enemy list from its direct children whenever its content is checked, replacing
 * what was loaded or set before.
 */
#include "game/gameplay/levels/Wave.h"

#include "engine/core/SceneNode.h"

namespace Corvane::Gameplay::LevelSystem {

ENGINE_REFLECT(Wave) { type.Field("enemies", &Wave::enemies_); }

void Wave::OnCheckContent() {
  std::vector<WaveEnemyRef> found;
  for (Engine::SceneNode* child : Node()->Children())
    if (auto* enemy = child->GetComponent<Gameplay::Enemies::Enemy>()) found.emplace_back(enemy);
  enemies_ = std::move(found);
}

}  // namespace Corvane::Gameplay::LevelSystem
