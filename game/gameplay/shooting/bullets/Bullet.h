#pragma once
// Bullet: a shot in flight. It moves once per physics step, hurts the first entity of the other
// side whose collider enters its trigger volume, plays its hit effect and switches itself off,
// which hands it back to its launcher's pool (Deactivated). Bullets pass through everything
// that is not an entity, and never hurt an entity on the layer they were fired from.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "game/gameplay/entities/IDamager.h"
#include "game/gameplay/shooting/bullets/BulletViewComponent.h"

namespace Corvane::Gameplay::Shooting::Bullets {

class Bullet : public Engine::Component, public Entities::IDamager {
  ENGINE_REFLECTED(Bullet);

 public:
  // Called by the launcher right after taking the bullet from its pool, which has placed,
  // turned and layered the node: keeps the values and the node's layer as the owner's side.
  void Setup(float speed, float damage, const Engine::Vec3& direction);
  void SetupView(BulletViewComponent* viewComponent) { viewComponent_ = viewComponent; }
  void SetDamage(float newDamageValue) { damage_ = newDamageValue; }
  void SetSpeed(float newSpeedValue) { speed_ = newSpeedValue; }
  // Hides the bullet and raises Deactivated.
  void Deactivate();

  float GetDamageValue() const override { return damage_; }
  // The layer of the side that fired it.
  int CurrentMask() const { return currentMask_; }
  BulletViewComponent* ViewComponent() const { return viewComponent_.Get(); }

  Engine::Event<Bullet*> Deactivated;

  // Where the bullet stands in its launcher's list of bullets in flight (-1: not in flight), so
  // that the launcher takes it back without a search.
  int PoolSlot() const { return poolSlot_; }
  void SetPoolSlot(int slot) { poolSlot_ = slot; }
  // The launcher whose pool the bullet belongs to now (a bullet left by a launcher that has
  // stopped waits in the BulletsManager's spares until another launcher takes it).
  Engine::Component* PoolOwner() const { return poolOwner_.Get(); }
  void SetPoolOwner(Engine::Component* owner) { poolOwner_ = owner; }
  // Whether the bullet waits among the BulletsManager's spares.
  bool IsSpare() const { return spare_; }
  void SetSpare(bool spare) { spare_ = spare; }

  void OnPhysicsStep() override;
  void OnDisable() override;
  void OnOverlapBegin(Engine::Collider* other) override;

 protected:
  float Speed() const { return speed_; }
  virtual Engine::Vec3 Direction() const { return direction_; }
  Engine::SceneNode* ThisTransform() const { return thisTransform_.Get(); }
  // The base flight: along Direction at speed for one physics step.
  void FlyStraight();
  // The launch direction given to Setup.
  const Engine::Vec3& LaunchDirection() const { return direction_; }

 private:
  float speed_ = 0.0f;
  float damage_ = 0.0f;
  Engine::Vec3 direction_;
  int currentMask_ = 0;
  int poolSlot_ = -1;
  bool spare_ = false;
  Engine::Ref<Engine::Component> poolOwner_;
  Engine::Ref<Engine::SceneNode> thisTransform_;
  Engine::Ref<BulletViewComponent> viewComponent_;
};

}  // namespace Corvane::Gameplay::Shooting::Bullets
