/*
 * Reports the size of its box to the bullet manager on creation, and deactivates bullets whose
 * colliders leave the volume.
 */
#include "game/gameplay/triggers/BulletsDestructor.h"

#include "engine/core/SceneNode.h"
#include "engine/physics/BoxShape.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"
#include "game/gameplay/shooting/bullets/Bullet.h"

namespace Corvane::Gameplay::Triggers {

ENGINE_REFLECT(BulletsDestructor) {}

void BulletsDestructor::OnCreate() {
  auto* manager = Shooting::Bullets::BulletsManager::Instance();
  const auto* box = GetComponent<Engine::BoxShape>();
  if (manager == nullptr || box == nullptr) return;
  // The node's world scale is applied to the box size: a box 2 wide on a node scaled by 3 is
  // reported as 6.
  manager->NoteBulletsVolume(Engine::Vec3::Scale(box->Size(), Node()->WorldScale()));
}

void BulletsDestructor::OnOverlapEnd(Engine::Collider* other) {
  if (other == nullptr) return;
  if (auto* bullet = other->Node()->GetComponent<Shooting::Bullets::Bullet>()) bullet->Deactivate();
}

}  // namespace Corvane::Gameplay::Triggers
