#pragma once
// Entity: everything in a level that can be hit and killed (the character, enemies, towers). It
// owns the active state that shooters follow, the invincibility flag the level run sets, and the
// base hit rule; the health value lives in the subclass's HealthComponent.
//
// Subclasses create their HealthComponent before the entity's first frame (Character in Setup,
// Enemy in its own OnStart before calling Entity::OnStart): OnStart makes OnDied its death handler.
#include "game/core/ComponentKinds.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Vec3.h"
#include "game/gameplay/entities/HealthComponent.h"
#include "game/gameplay/entities/IDamager.h"

namespace Corvane::Gameplay::Entities {

class Entity : public Engine::Component {
  ENGINE_REFLECTED(Entity);
 public:
  ENGINE_COMPONENT_KIND(Entity, Kinds::Entity);
  Entity() { MarkKind(KIND); }

  // Whether the entity takes part in play (moves, shoots). Starts false.
  bool IsActive() const { return isActive_; }
  // The entity's own node, kept from creation.
  Engine::SceneNode* ThisTransform() const { return thisTransform_.Get(); }
  bool Invincible() const { return invincible_; }
  void SetInvincible(bool invincible) { invincible_ = invincible; }
  Engine::Vec3 Position() const { return thisTransform_->Position(); }

  // Raised with the entity when its node is destroyed.
  Engine::Event<Entity*> Destroyed;
  // Raised by OnDied. Listeners tolerate repeated raises (a detonator may run OnDied again).
  Engine::Event<> Died;
  // Raised by every Activate (true) and Deactivate (false), even when the state stays.
  Engine::Event<bool> ChangeStateIsActive;

  // Factor on the damage of this entity's shots.
  virtual float ShotDamageMultiplier() const = 0;
  // Additive shot-rate bonus (0 none).
  virtual float ShotsSpeedMultiplier() const = 0;
  // Factor on the speed of this entity's bullets.
  virtual float BulletSpeedMultiplier() const = 0;

  // Raises ChangeStateIsActive(true) while IsActive still holds the old value, then sets it.
  virtual void Activate();
  void Deactivate();
  // One hit: ignored while invincible; otherwise health drops by the damage, down to exactly 0.
  virtual void HitDamage(IDamager& damager);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  // Under the content check: warns about a collider on a direct child that shares the entity's
  // layer (bullets of the entity's own side would ignore it, others could hit it twice).
  void OnCheckContent() override;

 protected:
  // The entity's health object, supplied by the subclass; nullptr until it exists.
  virtual Entities::HealthComponent* HealthComponent() = 0;
  // Death: leaves play without raising ChangeStateIsActive, then raises Died.
  virtual void OnDied();

 private:
  void HealthOnDied() { OnDied(); }

  bool isActive_ = false;
  Engine::Ref<Engine::SceneNode> thisTransform_;
  bool invincible_ = false;
};

}  // namespace Corvane::Gameplay::Entities
