/*
 * Carries the flight and hit behaviour that other bullets build on: Setup stores the shot's
 * values, each physics step moves the node, and an overlap with an entity of another layer ends
 * the flight through Deactivate.
 */
#include "game/gameplay/shooting/bullets/Bullet.h"

#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/entities/Entity.h"
#include "game/utils/Attributes/LayerAttribute.h"

namespace Corvane::Gameplay::Shooting::Bullets {

ENGINE_REFLECT(Bullet) {
  type.Field("speed", &Bullet::speed_, Engine::NumberRange::NonNegative());
  type.Field("damage", &Bullet::damage_, Engine::NumberRange::NonNegative());
  type.Field("direction", &Bullet::direction_);
  type.Field("currentMask", &Bullet::currentMask_, Utils::Attributes::LayerAttribute{});
}

void Bullet::Setup(float speed, float damage, const Engine::Vec3& direction) {
  speed_ = speed;
  damage_ = damage;
  direction_ = direction;
  thisTransform_ = Node();
  // Holds a single layer that is compared for equality, so the node must have its layer before
  // Setup runs.
  currentMask_ = Node()->Layer();
}

void Bullet::Deactivate() {
  // The node goes off first, so listeners that take the bullet back receive one already hidden.
  Node()->SetActive(false);
  Deactivated.Raise(this);
}

// Direction() is virtual, so a subclass can steer this same step. The vector's length scales the
// speed: a unit direction at speed 10 moves 0.2 in a 0.02 step.
void Bullet::FlyStraight() { Node()->Translate(Direction() * speed_ * Engine::Time::DeltaTime()); }

void Bullet::OnPhysicsStep() { FlyStraight(); }

void Bullet::OnDisable() {
  if (viewComponent_) viewComponent_->DisableTrail();
}

void Bullet::OnOverlapBegin(Engine::Collider* other) {
  auto* entity = other->Node()->GetComponent<Entities::Entity>();
  if (entity == nullptr) return;
  if (entity->Node()->Layer() == currentMask_) return;
  entity->HitDamage(*this);
  if (viewComponent_) {
    viewComponent_->DisableTrail();
    viewComponent_->PlayHit();
  }
  Deactivate();
}

}  // namespace Corvane::Gameplay::Shooting::Bullets
