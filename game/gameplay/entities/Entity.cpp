/*
 * Keeps the active flag, applies hits to the health, and turns the health's death callback into
 * the Died event. OnStart connects that callback, so the subclass must have created its health by
 * then.
 */
#include "game/gameplay/entities/Entity.h"

#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Gameplay::Entities {

ENGINE_REFLECT(Entity) {}

void Entity::Activate() {
  ChangeStateIsActive.Raise(true);
  isActive_ = true;
}

void Entity::Deactivate() {
  // The event goes first, as in Activate: listeners still read the old IsActive, and the flag is
  // written after they return.
  ChangeStateIsActive.Raise(false);
  isActive_ = false;
}

void Entity::HitDamage(IDamager& damager) {
  if (invincible_) return;
  Entities::HealthComponent* health = HealthComponent();
  if (health == nullptr) throw Engine::NullReferenceError("The entity '" + Engine::Log::PathOf(Node()) + "' has no health yet");
  const float h = health->Value();
  const float d = damager.GetDamageValue();
  // Health 10 hit for 4 leaves 6; hit for 15 it stops at 0.
  health->SetValue(h - d >= 0.0f ? h - d : 0.0f);
}

void Entity::OnDied() {
  // Cleared before Died is raised, the reverse of Deactivate, so death listeners already find the
  // entity inactive.
  isActive_ = false;
  Died.Raise();
}

void Entity::OnCreate() { thisTransform_ = Node(); }

void Entity::OnStart() {
  Entities::HealthComponent* health = HealthComponent();
  if (health == nullptr)
    throw Engine::NullReferenceError("The entity '" + Engine::Log::PathOf(Node()) + "' has no health before its first frame");
  // The lambda captures nothing and gets the entity back through the pointer passed beside it; the
  // cast must name the same type as `this` here.
  health->SetDeathHandler([](void* self) { static_cast<Entity*>(self)->HealthOnDied(); }, this);
}

void Entity::OnDestroy() { Destroyed.Raise(this); }

void Entity::OnCheckContent() {
  if (!Engine::Assets::IsValidating()) return;
  const int castle = Engine::Layers::NameToLayer("Castle");
  for (Engine::SceneNode* child : Node()->Children()) {
    for (Engine::Collider* collider : child->GetComponents<Engine::Collider>()) {
      const int layer = collider->Node()->Layer();
      // Only a collider sharing the entity's layer is reported, unless that layer is Castle. A
      // negative `castle` switches the exemption off.
      if (layer != Node()->Layer() || (castle >= 0 && layer == castle)) continue;
      Engine::Log::Warning("The collider on \"" + Utils::EngineExtensions::GetPathToGO(child) +
                           "\" is on its entity's own layer " + Engine::Layers::LayerToName(layer) +
                           "; put it on another layer (or on Castle)");
    }
  }
}

}  // namespace Corvane::Gameplay::Entities
