#include "game/gameplay/triggers/EnemyDeactivator.h"

#include "engine/core/SceneNode.h"
#include "game/gameplay/enemies/Enemy.h"

namespace Corvane::Gameplay::Triggers {

ENGINE_REFLECT(EnemyDeactivator) { type.Field("collider", &EnemyDeactivator::collider_); }

void EnemyDeactivator::OnOverlapStay(Engine::Collider* other) {
  if (other == nullptr) return;
  const Engine::Collider* volume = collider_.Get();
  if (volume == nullptr || volume->Bounds().Contains(other->Bounds().Min())) return;
  // Only what is leaving is looked at: every other stay costs two boxes.
  if (auto* enemy = other->Node()->GetComponent<Enemies::Enemy>()) enemy->Deactivate();
}

}  // namespace Corvane::Gameplay::Triggers
