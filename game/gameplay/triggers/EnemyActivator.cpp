/*
 * Activates enemies as their colliders enter the volume; a collider whose own node carries no
 * Enemy is ignored.
 */
#include "game/gameplay/triggers/EnemyActivator.h"

#include "engine/core/SceneNode.h"
#include "game/gameplay/enemies/Enemy.h"

namespace Corvane::Gameplay::Triggers {

ENGINE_REFLECT(EnemyActivator) {}

void EnemyActivator::OnOverlapBegin(Engine::Collider* other) {
  if (other == nullptr) return;
  if (auto* enemy = other->Node()->GetComponent<Enemies::Enemy>()) enemy->Activate();
}

}  // namespace Corvane::Gameplay::Triggers
