#pragma once
// EnemyDetonatorOnDiedComponent: a kamikaze. When its enemy dies — shot down, or because it has
// walked up to the character's line (within 1 unit of the character's z), which kills it on the
// spot whatever its health — it explodes delayForExplosionParticle seconds later, or when the
// enemy's node is destroyed if that comes first, and hits every entity within `radius` on
// `layerMask` once per collider in range. The explosion effect moves under the bullets root so
// that it outlives the enemy; it moves there at the death already, so that it survives an
// explosion that comes with the enemy's destruction.
//
// An invincible enemy (the tutorial's first chapter) does not set itself off: it is held just
// before the line instead, until it can be hurt again.
//
// While the enemy stays on the character's line it dies again on every physics step, which
// pushes the explosion time on each step: such an enemy explodes only with its destruction.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/LayerSet.h"
#include "engine/render/ParticleEmitter.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/entities/Entity.h"
#include "game/gameplay/entities/IDamager.h"

namespace Engine {
class Collider;
}

namespace Corvane::Gameplay::Enemies {

class EnemyDetonatorOnDiedComponent : public Engine::Component, public Entities::IDamager {
  ENGINE_REFLECTED(EnemyDetonatorOnDiedComponent);

 public:
  // How close (in z) to the character the detonator sets itself off.
  static constexpr float CHARACTER_LINE_DISTANCE = 1.0f;
  // How far before the line an invincible detonator (the tutorial's) is held.
  static constexpr float HOLD_MARGIN = 0.05f;

  float GetDamageValue() const override { return damage_; }

  bool IsWaitShowExplosion() const { return isWaitShowExplosion_; }
  float TimeToShowExplosion() const { return timeToShowExplosion_; }
  Entities::Entity* EntityReference() const { return entity_.Get(); }

  void SetExplosionParticle(Engine::ParticleEmitter* particle) { explosionParticle_ = particle; }
  void SetRadius(float radius) { radius_ = radius; }
  void SetDamage(float damage) { damage_ = damage; }
  void SetLayerMask(Engine::LayerSet mask) { layerMask_ = mask; }
  void SetDelayForExplosionParticle(float seconds) { delayForExplosionParticle_ = seconds; }

  // Listens to the enemy's death and destruction.
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  // Fills `entity` from the node or its children when empty, and logs it.
  void OnCheckContent() override;

 private:
  // Subscribes to the enemy on the node, once.
  void Listen();
  void EnemyOnDied();
  void EnemyOnDestroyed();
  void Explode();
  void DetachExplosionParticle();

  Engine::Ref<Engine::ParticleEmitter> explosionParticle_;
  Engine::SoundRef explosionSound_;
  float radius_ = 1.0f;
  Engine::Ref<Entities::Entity> entity_;
  float damage_ = 5.0f;
  Engine::LayerSet layerMask_;
  float delayForExplosionParticle_ = 0.0f;

  Engine::Ref<Enemy> enemy_;
  bool isWaitShowExplosion_ = false;
  float timeToShowExplosion_ = 0.0f;
  // Where the effect sat relative to the enemy before it left the enemy's subtree.
  Engine::Vec3 explosionOffset_;
  std::vector<Engine::Collider*> overlaps_;  // what the sphere query found, kept between queries
};

}  // namespace Corvane::Gameplay::Enemies
