#include "game/gameplay/shooting/bullets/BulletViewComponent.h"

#include "engine/audio/SoundSystem.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/render/Trail.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"

namespace Corvane::Gameplay::Shooting::Bullets {

ENGINE_REFLECT(BulletViewComponent) {
  type.Field("trailParticle", &BulletViewComponent::trailParticle_);
  type.Field("hitParticle", &BulletViewComponent::hitParticle_);
  type.Field("hitSound", &BulletViewComponent::hitSound_);
}

template <class F>
void BulletViewComponent::ForEachTrail(F&& f) {
  trailParticle_->Node()->ForEachComponentInChildren<Engine::Trail>(true, [&f](Engine::Trail* trail) { f(*trail); });
}

void BulletViewComponent::OnEnable() {
  if (!trailParticle_ || trailParticle_->Node() == nullptr) return;
  // A pooled bullet's trail must outlive every flight: never let it destroy its node.
  ForEachTrail([](Engine::Trail& trail) { trail.autodestruct = false; });
  // A trail that does not restart by itself on enabling still holds the particles of the
  // previous flight, waiting where that flight ended: drop them, or a reused bullet would show
  // them again far from where it is fired.
  trailParticle_->Clear();
  trailParticle_->Play();
}

void BulletViewComponent::DisableTrail() {
  if (!trailParticle_ || trailParticle_->Node() == nullptr) return;
  ForEachTrail([](Engine::Trail& trail) { trail.Clear(); });
  trailParticle_->Stop();
}

void BulletViewComponent::PlayHit() {
  if (!hitParticle_) return;
  PlayHit(hitParticle_->Node()->Position());
}

void BulletViewComponent::PlayHit(const Engine::Vec3& position) {
  Engine::Sounds::At(*this, hitSound_, position);
  if (!hitParticle_) return;
  BulletsManager* manager = BulletsManager::Instance();
  if (manager == nullptr) throw Engine::NullReferenceError("There is no BulletsManager in the scene");
  manager->PlayEffect(*hitParticle_, effectKind_, position, hitParticle_->Node()->Rotation());
}

}  // namespace Corvane::Gameplay::Shooting::Bullets
