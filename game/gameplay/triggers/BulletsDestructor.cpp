#include "game/gameplay/triggers/BulletsDestructor.h"

#include "engine/core/SceneNode.h"
#include "game/gameplay/shooting/bullets/Bullet.h"

namespace Corvane::Gameplay::Triggers {

ENGINE_REFLECT(BulletsDestructor) {}

void BulletsDestructor::OnOverlapEnd(Engine::Collider* other) {
  if (other == nullptr) return;
  if (auto* bullet = other->Node()->GetComponent<Shooting::Bullets::Bullet>()) bullet->Deactivate();
}

}  // namespace Corvane::Gameplay::Triggers
