#include "game/gameplay/enemies/abilities/DelayDamagerComponent.h"

#include "engine/audio/SoundSystem.h"

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/entities/Entity.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(DelayDamagerComponent) {
  type.Field("bombPrefab", &DelayDamagerComponent::bombPrefab_);
  type.Field("hitParticle", &DelayDamagerComponent::hitParticle_);
  type.Field("warningSound", &DelayDamagerComponent::warningSound_);
  type.Field("impactSound", &DelayDamagerComponent::impactSound_);
}

namespace {

Engine::SceneNode* BulletsRoot() {
  auto* manager = Shooting::Bullets::BulletsManager::Instance();
  return manager != nullptr ? manager->ParticleRoot() : nullptr;
}

// A template instance at a world position, keeping the template's own rotation.
Engine::SceneNode* InstantiateAt(const Engine::Template& source, const Engine::Vec3& position, Engine::SceneNode* parent) {
  Engine::SceneNode* node = source.Instantiate(parent);
  node->SetPosition(position);
  return node;
}

}  // namespace

void DelayDamagerComponent::Setup(float delay, float damage, int layer, const Engine::Vec3& finalPos,
                                  const Engine::AssetRef<Engine::Template>& selectRoundDamagePrefab,
                                  float maximumRadiusCircle, float durationScalingSelectCircle,
                                  float durationFadingTransparent, float percentOnStartTransparent, float radiusDamage,
                                  float radiusPhysics, Engine::LayerSet maskDamage) {
  delay_ = delay;
  damage_ = damage;
  radiusDamage_ = radiusDamage;
  radiusPhysics_ = radiusPhysics;
  maskDamage_ = maskDamage;
  durationScalingSelectCircle_ = durationScalingSelectCircle;
  durationFadingTransparent_ = durationFadingTransparent;
  percentOnStartTransparent_ = percentOnStartTransparent;
  Node()->SetLayer(layer);
  finalPosition_ = finalPos;
  Engine::Sounds::At(*this, warningSound_, finalPos);

  if (bombPrefab_) bomb_ = InstantiateAt(*bombPrefab_, finalPos + Engine::Vec3::Up() * BOMB_HEIGHT, nullptr);
  if (selectRoundDamagePrefab) {
    Engine::SceneNode* circle = InstantiateAt(*selectRoundDamagePrefab, finalPos + OFFSET_Y_FOR_SELECT_CIRCLE, BulletsRoot());
    circle->SetLocalScale(Engine::Vec3::One() * maximumRadiusCircle);
    selectRoundDamage_ = circle;
    scaleSelectRoundDamageTween_ =
        Engine::TweenManager::For(*GetWorld()).Scale(circle, radiusDamage, durationScalingSelectCircle);
  }
  isDoTransformSelectRound_ = false;
}

void DelayDamagerComponent::Deactivate() {
  if (Engine::SceneNode* bomb = bomb_.Get()) GetWorld()->Destroy(bomb);
}

void DelayDamagerComponent::OnUpdate() {
  if (currentTime_ >= delay_) {
    // The countdown starts over: a strike shorter than its removal delay goes off again.
    currentTime_ = 0.0f;
    Explode(Node()->Position());
    GetWorld()->Destroy(Node(), DESTROY_DELAY);
    Deactivate();
    PlayHitParticle();
    return;
  }
  currentTime_ += Engine::Time::DeltaTime();
  UpdateSelectRound();
  UpdateBomb();
}

void DelayDamagerComponent::UpdateSelectRound() {
  if (isDoTransformSelectRound_ || !(percentOnStartTransparent_ < currentTime_ / delay_)) return;
  isDoTransformSelectRound_ = true;
  Engine::SceneNode* circle = selectRoundDamage_.Get();
  if (circle == nullptr) return;
  auto* renderer = circle->GetComponentInChildren<Engine::Renderer>();
  if (renderer == nullptr) return;
  Engine::Rgba transparent = renderer->GetColor("_Color");
  transparent.a = 0.0f;
  fadeSelectRoundDamageTween_ =
      Engine::TweenManager::For(*GetWorld()).MaterialColor(renderer, transparent, durationFadingTransparent_);
}

void DelayDamagerComponent::UpdateBomb() {
  Engine::SceneNode* bomb = bomb_.Get();
  if (bomb == nullptr) return;
  const Engine::Vec3 top = finalPosition_ + Engine::Vec3::Up() * BOMB_HEIGHT;
  bomb->SetPosition(Engine::Vec3::Lerp(top, finalPosition_, Engine::Scalar::ClampUnit(currentTime_ / delay_)));
}

void DelayDamagerComponent::Explode(const Engine::Vec3& s) {
  Engine::Sounds::At(*this, impactSound_, finalPosition_);
  Engine::PhysicsWorld::Of(*GetWorld()).SphereOverlap(s, radiusPhysics_, overlaps_, maskDamage_);
  for (Engine::Collider* collider : overlaps_) {
    if (auto* entity = collider->Node()->GetComponent<Entities::Entity>()) entity->HitDamage(*this);
  }
}

void DelayDamagerComponent::PlayHitParticle() {
  if (!hitParticle_) return;
  Engine::ParticleEmitter* particle = hitParticle_.Instantiate(
      finalPosition_ + Engine::Vec3::Up() * HIT_PARTICLE_HEIGHT, Engine::Quat::Identity(), BulletsRoot());
  if (particle == nullptr) return;
  particle->Play();
  GetWorld()->Destroy(particle->Node(), HIT_PARTICLE_LIFETIME);
}

void DelayDamagerComponent::OnDisable() {
  scaleSelectRoundDamageTween_.Kill();
  fadeSelectRoundDamageTween_.Kill();
  if (Engine::SceneNode* circle = selectRoundDamage_.Get()) GetWorld()->Destroy(circle);
}

}  // namespace Corvane::Gameplay::Enemies
