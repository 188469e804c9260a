/*
 * Destroys, through its world, the node of an enemy whose collider leaves the volume; colliders
 * without an Enemy on their own node are ignored.
 */
#include "game/gameplay/triggers/EnemyShredder.h"

#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "game/gameplay/enemies/Enemy.h"

namespace Corvane::Gameplay::Triggers {

ENGINE_REFLECT(EnemyShredder) {}

void EnemyShredder::OnOverlapEnd(Engine::Collider* other) {
  if (other == nullptr) return;
  if (auto* enemy = other->Node()->GetComponent<Enemies::Enemy>()) enemy->Node()->GetWorld()->Destroy(enemy->Node());
}

}  // namespace Corvane::Gameplay::Triggers
