#include "game/gameplay/triggers/EnemiesActivator.h"

#include "engine/core/SceneNode.h"
#include "game/gameplay/character/Character.h"

namespace Corvane::Gameplay::Triggers {

ENGINE_REFLECT(EnemiesActivator) {
  type.Field("enemies", &EnemiesActivator::enemies_);
  type.Field("triggerCollider", &EnemiesActivator::triggerCollider_);
}

void EnemiesActivator::OnOverlapBegin(Engine::Collider* other) {
  if (other == nullptr || other->Node()->GetComponent<Characters::Character>() == nullptr) return;
  // Off before the motions start, so nothing they do can make the volume fire again.
  if (Engine::Collider* trigger = triggerCollider_.Get()) trigger->SetEnabled(false);
  for (const auto& motion : enemies_)
    if (Enemies::EnemyMotionControllerBase* alive = motion.Get()) alive->StartMotion();
}

}  // namespace Corvane::Gameplay::Triggers
