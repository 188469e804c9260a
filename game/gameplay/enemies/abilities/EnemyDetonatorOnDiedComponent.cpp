#include "game/gameplay/enemies/abilities/EnemyDetonatorOnDiedComponent.h"

#include "engine/audio/SoundSystem.h"

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/enemies/ReferenceLog.h"
#include "game/gameplay/entities/ICharacterInfo.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(EnemyDetonatorOnDiedComponent) {
  type.Field("explosionParticle", &EnemyDetonatorOnDiedComponent::explosionParticle_);
  type.Field("radius", &EnemyDetonatorOnDiedComponent::radius_, Engine::NumberRange::NonNegative());
  type.Field("explosionSound", &EnemyDetonatorOnDiedComponent::explosionSound_);
  type.Field("entity", &EnemyDetonatorOnDiedComponent::entity_);
  type.Field("damage", &EnemyDetonatorOnDiedComponent::damage_, Engine::NumberRange::NonNegative());
  type.Field("layerMask", &EnemyDetonatorOnDiedComponent::layerMask_);
  type.Field("delayForExplosionParticle", &EnemyDetonatorOnDiedComponent::delayForExplosionParticle_, Engine::NumberRange::NonNegative());
}

namespace {
float Now() { return static_cast<float>(Engine::Time::GameTime()); }
}  // namespace

void EnemyDetonatorOnDiedComponent::OnCreate() {
  // Subscribed as the enemy is made (with its chunk, or ahead by its spawner), not in the frame
  // it first fights. The chapter's handlers, the only others on these events, just take the
  // enemy off its list, so whichever subscribed first makes no difference.
  Listen();
  overlaps_.reserve(32);  // the blast's query fills it in the fight
}

void EnemyDetonatorOnDiedComponent::OnStart() {
  Listen();  // a detonator added before its Enemy
  if (!enemy_) throw Engine::NullReferenceError("The detonator's node has no Enemy");
}

void EnemyDetonatorOnDiedComponent::Listen() {
  if (enemy_) return;
  enemy_ = GetComponent<Enemy>();
  if (!enemy_) return;
  Engine::Ref<EnemyDetonatorOnDiedComponent> self(this);
  enemy_->Died.Subscribe([self] {
    if (auto* detonator = self.Get()) detonator->EnemyOnDied();
  });
  enemy_->Destroyed.Subscribe([self](Entities::Entity*) {
    if (auto* detonator = self.Get()) detonator->EnemyOnDestroyed();
  });
}

void EnemyDetonatorOnDiedComponent::EnemyOnDied() {
  isWaitShowExplosion_ = true;
  timeToShowExplosion_ = Now() + delayForExplosionParticle_;
  DetachExplosionParticle();
}

void EnemyDetonatorOnDiedComponent::DetachExplosionParticle() {
  // A node being destroyed takes its whole subtree with it before any destroyed hook runs, so
  // an effect still under the enemy could not play at the enemy's destruction. From the death
  // on it waits under the bullets root, keeping its offset from the enemy.
  Engine::ParticleEmitter* particle = explosionParticle_.Get();
  Enemy* enemy = enemy_.Get();
  if (particle == nullptr || enemy == nullptr || !particle->Node()->IsChildOf(enemy->Node())) return;
  auto* manager = Shooting::Bullets::BulletsManager::Instance();
  Engine::SceneNode* root = manager != nullptr ? manager->ParticleRoot() : nullptr;
  if (root == nullptr) return;
  explosionOffset_ = particle->Node()->Position() - enemy->Position();
  particle->Node()->SetParent(root, true);
}

void EnemyDetonatorOnDiedComponent::EnemyOnDestroyed() {
  if (!isWaitShowExplosion_) return;
  Explode();
  isWaitShowExplosion_ = false;
}

void EnemyDetonatorOnDiedComponent::OnUpdate() {
  // A negative delay leaves the explosion to the enemy's destruction.
  if (delayForExplosionParticle_ >= 0.0f && isWaitShowExplosion_ && Now() >= timeToShowExplosion_) {
    Explode();
    isWaitShowExplosion_ = false;
  }
}

void EnemyDetonatorOnDiedComponent::OnPhysicsStep() {
  Enemy* enemy = enemy_.Get();
  Core::IServiceLocator* services = Core::ServiceLocator::Instance();
  if (enemy == nullptr || services == nullptr) return;
  // A character already destroyed (the level is being torn down) answers as missing.
  const Entities::ICharacterInfo* character = services->GetService<Entities::ICharacterInfo>();
  if (character == nullptr) return;
  const float line = character->CurrentPosition().z + CHARACTER_LINE_DISTANCE;
  if (Node()->Position().z > line) return;
  if (enemy->Invincible()) {
    // Under the tutorial's protection it does not blow itself up: it is held at the line
    // until the protection ends, so the first chapter cannot clear itself.
    const Engine::Vec3 p = Node()->Position();
    Node()->SetPosition({p.x, p.y, line + HOLD_MARGIN});
    return;
  }
  enemy->OnDied();
}

void EnemyDetonatorOnDiedComponent::Explode() {
  Enemy* enemy = enemy_.Get();
  if (enemy == nullptr) return;
  const Engine::Vec3 p = enemy->Position();
  Engine::Sounds::At(*this, explosionSound_, p);
  if (Engine::ParticleEmitter* particle = explosionParticle_.Get()) {
    DetachExplosionParticle();  // an explosion without a death first (none in play)
    if (!particle->Node()->IsChildOf(enemy->Node())) particle->Node()->SetPosition(p + explosionOffset_);
    particle->Play();
  }
  Engine::PhysicsWorld::Of(*GetWorld()).SphereOverlap(p, radius_, overlaps_, layerMask_);
  for (Engine::Collider* collider : overlaps_) {
    if (auto* entity = collider->Node()->GetComponent<Entities::Entity>()) entity->HitDamage(*this);
  }
}

void EnemyDetonatorOnDiedComponent::OnCheckContent() {
  if (entity_) return;
  auto* found = GetComponentInChildren<Entities::Entity>(true);
  if (found == nullptr) return;
  entity_ = found;
  ReferenceLog::Filled(ReferenceLog::SETTING_FORMAT, "entity", Node());
}

}  // namespace Corvane::Gameplay::Enemies
