/*
 * Runs one area strike as a countdown. Setup arms it, clears what an earlier use left and places
 * the bomb and circle; each OnUpdate then moves the bomb and may start the fade, until the update
 * that finds the time up deals the damage, removes the bomb and shows the hit effect. PlacePiece
 * and RemovePiece hide whether a piece is pooled or a new instance. MakePooled has to run before
 * Setup for the pools to be used.
 */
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

}  // namespace

void DelayDamagerComponent::MakePooled(const Engine::AssetRef<Engine::Template>& selectRoundDamagePrefab) {
  pooled_ = true;
  Engine::World& world = *GetWorld();
  if (bombPrefab_) {
    // The null parent must match the one Setup asks for: PlacePiece skips a pool whose parent
    // differs.
    bombs_.Setup(bombPrefab_.Get(), nullptr);
    bombs_.Fill(world, 1);
  }
  if (selectRoundDamagePrefab) {
    circles_.Setup(selectRoundDamagePrefab.Get(), BulletsRoot());
    circles_.Fill(world, 1);
  }
  if (hitParticle_) {
    hits_.Setup(hitParticle_.Get(), BulletsRoot());
    hits_.Fill(world, 1);
  }
}

// Position and rotation go together: rotation is read whenever a new instance is given a position.
// With a null position the caller places the piece itself. A Take that returns null falls through
// to a new instance.
Engine::SceneNode* DelayDamagerComponent::PlacePiece(NodePool& pool, const Engine::Template& source,
                                                     Engine::SceneNode* parent, const Engine::Vec3* position,
                                                     const Engine::Quat* rotation) {
  if (pooled_ && pool.Source() == &source && pool.Parent() == parent)
    if (Engine::SceneNode* node = pool.Take(*GetWorld(), position, rotation)) return node;
  return position != nullptr ? source.Instantiate(*position, *rotation, parent) : source.Instantiate(parent);
}

void DelayDamagerComponent::RemovePiece(NodePool& pool, Engine::SceneNode* piece, float delay) {
  if (pooled_ && pool.PutAwayLater(*GetWorld(), piece, delay)) return;
  GetWorld()->Destroy(piece, delay);
}

void DelayDamagerComponent::Setup(float delay, float damage, int layer, const Engine::Vec3& finalPos,
                                  const Engine::AssetRef<Engine::Template>& selectRoundDamagePrefab,
                                  float maximumRadiusCircle, float durationScalingSelectCircle,
                                  float durationFadingTransparent, float percentOnStartTransparent, float radiusDamage,
                                  float radiusPhysics, Engine::LayerSet maskDamage) {
  delay_ = delay;
  damage_ = damage;
  if (overlaps_.capacity() == 0) overlaps_.reserve(32);  // the strike's query fills it when it lands
  radiusDamage_ = radiusDamage;
  radiusPhysics_ = radiusPhysics;
  maskDamage_ = maskDamage;
  durationScalingSelectCircle_ = durationScalingSelectCircle;
  durationFadingTransparent_ = durationFadingTransparent;
  percentOnStartTransparent_ = percentOnStartTransparent;
  // A strike taken again starts as a new one.
  currentTime_ = 0.0f;
  putAwayQueued_ = false;
  // Dropped so that a use without a bomb or circle template finds null instead of the last use's
  // kept piece.
  bomb_ = {};
  selectRoundDamage_ = {};
  Node()->SetLayer(layer);
  finalPosition_ = finalPos;
  Engine::Sounds::At(*this, warningSound_, finalPos);

  if (bombPrefab_) {
    Engine::SceneNode* bomb = PlacePiece(bombs_, *bombPrefab_, nullptr, nullptr, nullptr);
    bomb->SetPosition(finalPos + Engine::Vec3::Up() * BOMB_HEIGHT);
    bomb_ = bomb;
  }
  if (selectRoundDamagePrefab) {
    Engine::SceneNode* circle = PlacePiece(circles_, *selectRoundDamagePrefab, BulletsRoot(), nullptr, nullptr);
    // A circle shown before has faded out: as a new one it has the material's own colour.
    if (pooled_)
      circle->ForEachComponentInChildren<Engine::Renderer>(true, [](Engine::Renderer* r) { r->ClearPropertyOverrides(); });
    circle->SetPosition(finalPos + OFFSET_Y_FOR_SELECT_CIRCLE);
    // The circle starts at maximumRadiusCircle and is scaled to radiusDamage, so with 3 and 1 it
    // shrinks. These sizes are only for show; the damage query uses radiusPhysics_.
    circle->SetLocalScale(Engine::Vec3::One() * maximumRadiusCircle);
    selectRoundDamage_ = circle;
    scaleSelectRoundDamageTween_ =
        Engine::TweenManager::For(*GetWorld()).Scale(circle, radiusDamage, durationScalingSelectCircle);
  }
  isDoTransformSelectRound_ = false;
}

void DelayDamagerComponent::Deactivate() {
  Engine::SceneNode* bomb = bomb_.Get();
  if (bomb == nullptr) return;
  RemovePiece(bombs_, bomb, 0.0f);
  if (pooled_) bomb_ = {};  // a kept bomb stays in the scene, switched off
}

// The time is tested before it is added to: with a delay of 1 and steps of 0.4 it goes 0.4, 0.8,
// 1.2, and the fourth update explodes. This order also keeps a zero delay away from the divisions
// by delay_ in UpdateSelectRound and UpdateBomb.
void DelayDamagerComponent::OnUpdate() {
  if (currentTime_ >= delay_) {
    // The countdown starts over: a strike shorter than its removal delay goes off again.
    currentTime_ = 0.0f;
    Explode(Node()->Position());
    if (!pooled_) {
      GetWorld()->Destroy(Node(), DESTROY_DELAY);
    } else if (!putAwayQueued_) {
      // Only the first removal of a use counts, as only the first destruction would.
      putAwayQueued_ = true;
      GetWorld()->DeactivateLater(Node(), DESTROY_DELAY);
    }
    Deactivate();
    PlayHitParticle();
    return;
  }
  currentTime_ += Engine::Time::DeltaTime();
  UpdateSelectRound();
  UpdateBomb();
}

void DelayDamagerComponent::UpdateSelectRound() {
  // The threshold is a fraction of the countdown: at 0.7 with a delay of 2 the fade starts once
  // the time passes 1.4. The flag is set before the null checks, so a missing circle or renderer
  // is not looked for again.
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
  // The height comes from the time, not from the previous position, so uneven frames add no drift.
  // A quarter of the way through, the bomb is 3.75 units up. The last step may run past the delay,
  // hence the clamp.
  const Engine::Vec3 top = finalPosition_ + Engine::Vec3::Up() * BOMB_HEIGHT;
  bomb->SetPosition(Engine::Vec3::Lerp(top, finalPosition_, Engine::Scalar::ClampUnit(currentTime_ / delay_)));
}

void DelayDamagerComponent::Explode(const Engine::Vec3& s) {
  Engine::Sounds::At(*this, impactSound_, finalPosition_);
  Engine::PhysicsWorld::Of(*GetWorld()).SphereOverlap(s, radiusPhysics_, overlaps_, maskDamage_);
  for (Engine::Collider* collider : overlaps_) {
    // The entity is looked up on the collider's own node, and colliders without one are passed
    // over. The strike passes itself as the damager, so the damage is read through GetDamageValue.
    if (auto* entity = collider->Node()->GetComponent<Entities::Entity>()) entity->HitDamage(*this);
  }
}

void DelayDamagerComponent::PlayHitParticle() {
  if (!hitParticle_) return;
  const Engine::Vec3 at = finalPosition_ + Engine::Vec3::Up() * HIT_PARTICLE_HEIGHT;
  const Engine::Quat rotation = Engine::Quat::Identity();
  Engine::SceneNode* node = PlacePiece(hits_, *hitParticle_, BulletsRoot(), &at, &rotation);
  auto* particle = node->GetComponent<Engine::ParticleEmitter>();
  if (particle == nullptr) return;
  particle->Play();
  // The effect outlasts the strike's node, 1 second against 0.3, so its removal is queued now
  // instead of being timed by this component.
  RemovePiece(hits_, node, HIT_PARTICLE_LIFETIME);
}

void DelayDamagerComponent::OnDisable() {
  // The tweens stop before the circle is let go, or they could go on changing one that has been
  // put away or shown again.
  scaleSelectRoundDamageTween_.Kill();
  fadeSelectRoundDamageTween_.Kill();
  if (Engine::SceneNode* circle = selectRoundDamage_.Get()) {
    RemovePiece(circles_, circle, 0.0f);
    if (pooled_) selectRoundDamage_ = {};
  }
  // Put away after its summoner has gone: nobody will take it again.
  if (orphaned_ && !Node()->IsDestroyQueued()) GetWorld()->Destroy(Node());
}

void DelayDamagerComponent::OnDestroy() {
  Engine::World* world = GetWorld();
  if (world == nullptr || !pooled_) return;
  // A bomb still falling stays where it is, as one of a strike made alone would.
  bombs_.DestroyFree(*world);
  // Unlike the bombs, circles and hit effects still in use go too.
  circles_.DestroyAll(*world);
  hits_.DestroyAll(*world);
}

}  // namespace Corvane::Gameplay::Enemies
