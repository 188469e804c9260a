#pragma once
// BulletViewComponent: the root component of a bullet template — its trail, which restarts
// whenever the bullet's node is switched on, and the hit effect, played by a pooled copy under
// the bullets root (BulletsManager::PlayEffect) so that it plays on after the bullet has gone back
// to its pool.
#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/render/ParticleEmitter.h"

namespace Corvane::Gameplay::Shooting::Bullets {

class BulletViewComponent : public Engine::Component {
  ENGINE_REFLECTED(BulletViewComponent);

 public:
  Engine::ParticleEmitter* TrailParticle() const { return trailParticle_.Get(); }
  void SetTrailParticle(Engine::ParticleEmitter* particles) { trailParticle_ = particles; }
  Engine::ParticleEmitter* HitParticle() const { return hitParticle_.Get(); }
  void SetHitParticle(Engine::ParticleEmitter* particles) {
    hitParticle_ = particles;
    effectKind_ = nullptr;
  }
  // What the hit effect is a copy of (the bullet template), so that bullets of one template
  // share their pooled effects; null: the effect node itself.
  void SetEffectKind(const void* kind) { effectKind_ = kind; }
  const void* EffectKind() const { return effectKind_; }

  // Clears the trail's ribbons and stops its particles.
  void DisableTrail();
  // Plays a copy of the hit effect under the bullets root, where the effect stands.
  void PlayHit();
  // The same at `position`, keeping the effect's rotation.
  void PlayHit(const Engine::Vec3& position);

  void OnEnable() override;

 private:
  template <class F>
  void ForEachTrail(F&& f);

  Engine::Ref<Engine::ParticleEmitter> trailParticle_;
  Engine::Ref<Engine::ParticleEmitter> hitParticle_;
  Engine::SoundRef hitSound_;
  const void* effectKind_ = nullptr;
};

}  // namespace Corvane::Gameplay::Shooting::Bullets
