/*
 * Walks a node in a straight line: OnStart samples direction and position once, then each physics
 * step advances the stored position and writes it to the node.
 */
#include "game/gameplay/enemies/motion/DirectMotionComponent.h"

#include "engine/core/World.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(DirectMotionComponent) {
  type.Base<EnemyMotionControllerBase>();
  type.Field("speed", &DirectMotionComponent::speed_, Engine::NumberRange::Positive());
}

void DirectMotionComponent::OnStart() {
  thisTransform_ = Node();
  forward_ = Node()->Forward();
  currentPosition_ = Node()->Position();
}

void DirectMotionComponent::OnPhysicsStep() {
  Engine::SceneNode* node = thisTransform_.Get();
  if (node == nullptr) return;
  // At speed 0.5, a fixed step of 0.02 s adds 0.01 units.
  currentPosition_ += forward_ * speed_ * Engine::Time::FixedDeltaTime();
  node->SetPosition(currentPosition_);
}

}  // namespace Corvane::Gameplay::Enemies
