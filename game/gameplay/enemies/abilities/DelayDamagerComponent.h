#pragma once
// DelayDamagerComponent: the delayed area strike a sudden damager summons. A bomb falls straight
// from 5 units above the marked spot over the countdown while a warning circle scales from its
// initial to its final size and, late in the countdown, fades out; when the countdown is over,
// every entity within radiusPhysics of the strike's own node on maskDamage is hit once per
// collider in range, the hit effect plays and the strike's node goes 0.3 seconds later.
//
// The strike's node (where the damage lands) may differ from the marked spot (where the bomb,
// circle and hit effect are shown): the summoner keeps the damage inside the play area.
//
// A summoner keeps its strikes (MakePooled): such a strike is switched off where it would have
// been destroyed and set up again for a later summon, and it keeps its own bomb, circle and hit
// effect the same way, made with it, so a summon in the fight makes nothing. Each piece is
// placed and switched on as a new instance would be, and put away when a new one would have
// been destroyed: the bomb at the explosion, the circle with the strike, the hit effect a
// second after it started. A strike made alone (not pooled) makes and destroys its pieces.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/LayerSet.h"
#include "engine/math/Vec3.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/enemies/abilities/NodePool.h"
#include "game/gameplay/entities/IDamager.h"

namespace Engine {
class Collider;
}

namespace Corvane::Gameplay::Enemies {

class DelayDamagerComponent : public Engine::Component, public Entities::IDamager {
  ENGINE_REFLECTED(DelayDamagerComponent);

 public:
  // The circle sits just above the ground so it never flickers into it.
  static constexpr Engine::Vec3 OFFSET_Y_FOR_SELECT_CIRCLE{0.0f, 0.01f, 0.0f};
  // Height above the marked spot the bomb falls from.
  static constexpr float BOMB_HEIGHT = 5.0f;
  // Seconds the strike's node outlives its explosion.
  static constexpr float DESTROY_DELAY = 0.3f;
  // The hit effect's height above the spot, and its lifetime.
  static constexpr float HIT_PARTICLE_HEIGHT = 0.2f;
  static constexpr float HIT_PARTICLE_LIFETIME = 1.0f;

  float GetDamageValue() const override { return damage_; }

  // Makes the strike one a summoner keeps (see above), with its bomb, circle (from
  // `selectRoundDamagePrefab`) and hit effect made ahead, switched off.
  void MakePooled(const Engine::AssetRef<Engine::Template>& selectRoundDamagePrefab);
  bool IsPooled() const { return pooled_; }
  // A pooled strike whose summoner has gone: it is destroyed when it would have been put away.
  void Orphan() { orphaned_ = true; }
  // Called right after the strike is created, or taken again from its summoner's pool.
  void Setup(float delay, float damage, int layer, const Engine::Vec3& finalPos,
             const Engine::AssetRef<Engine::Template>& selectRoundDamagePrefab, float maximumRadiusCircle,
             float durationScalingSelectCircle, float durationFadingTransparent, float percentOnStartTransparent,
             float radiusDamage, float radiusPhysics, Engine::LayerSet maskDamage);
  // Removes the bomb.
  void Deactivate();

  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  Engine::SceneNode* Bomb() const { return bomb_.Get(); }
  Engine::SceneNode* SelectRoundDamage() const { return selectRoundDamage_.Get(); }
  const Engine::Vec3& FinalPosition() const { return finalPosition_; }
  float CurrentTime() const { return currentTime_; }
  bool IsDoTransformSelectRound() const { return isDoTransformSelectRound_; }
  float Delay() const { return delay_; }
  float RadiusPhysics() const { return radiusPhysics_; }
  Engine::LayerSet MaskDamage() const { return maskDamage_; }

  void SetBombPrefab(Engine::AssetRef<Engine::Template> prefab) { bombPrefab_ = std::move(prefab); }
  void SetHitParticle(Engine::TemplateRef<Engine::ParticleEmitter> prefab) { hitParticle_ = std::move(prefab); }
  // The kept pieces, for tests.
  const NodePool& BombPool() const { return bombs_; }
  const NodePool& CirclePool() const { return circles_; }
  const NodePool& HitPool() const { return hits_; }

 private:
  void Explode(const Engine::Vec3& s);
  void PlayHitParticle();
  void UpdateSelectRound();
  void UpdateBomb();
  // The piece placed as a new instance of `source` would be: from `pool` when the strike is
  // pooled and the pool holds that template, else a new instance.
  Engine::SceneNode* PlacePiece(NodePool& pool, const Engine::Template& source, Engine::SceneNode* parent,
                                const Engine::Vec3* position, const Engine::Quat* rotation);
  // Where World::Destroy would have destroyed the piece (after `delay`).
  void RemovePiece(NodePool& pool, Engine::SceneNode* piece, float delay);

  Engine::AssetRef<Engine::Template> bombPrefab_;
  Engine::TemplateRef<Engine::ParticleEmitter> hitParticle_;

  float delay_ = 0.0f;
  float damage_ = 0.0f;
  float radiusDamage_ = 0.0f;
  float radiusPhysics_ = 0.0f;
  Engine::LayerSet maskDamage_;
  Engine::Vec3 finalPosition_;
  float durationScalingSelectCircle_ = 0.0f;
  float durationFadingTransparent_ = 0.0f;
  float percentOnStartTransparent_ = 0.0f;

  Engine::Ref<Engine::SceneNode> bomb_;
  Engine::Ref<Engine::SceneNode> selectRoundDamage_;
  float currentTime_ = 0.0f;
  Engine::Tween scaleSelectRoundDamageTween_;
  Engine::Tween fadeSelectRoundDamageTween_;
  bool isDoTransformSelectRound_ = false;
  Engine::SoundRef warningSound_;
  Engine::SoundRef impactSound_;
  std::vector<Engine::Collider*> overlaps_;  // what the sphere query found, kept between queries

  bool pooled_ = false;
  bool orphaned_ = false;
  bool putAwayQueued_ = false;  // this use's putting away is asked for
  NodePool bombs_;
  NodePool circles_;
  NodePool hits_;
};

}  // namespace Corvane::Gameplay::Enemies
