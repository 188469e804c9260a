#pragma once
// BulletViewComponent: the root component of a bullet template — its trail, which restarts
// whenever the bullet's node is switched on, and the hit effect, copied under the bullets root
// so that it plays on after the bullet has gone back to its pool.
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
  void SetHitParticle(Engine::ParticleEmitter* particles) { hitParticle_ = particles; }

  // Clears the trail's ribbons and stops its particles.
  void DisableTrail();
  // A self-destroying copy of the hit effect under the bullets root, where the effect stands.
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
};

}  // namespace Corvane::Gameplay::Shooting::Bullets
