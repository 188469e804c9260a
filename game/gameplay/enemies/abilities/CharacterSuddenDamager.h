#pragma once
// CharacterSuddenDamager: a caster. While its enemy is active it plays the attack animation every
// delayBeforeSpawn seconds and, summonTime seconds later, summons a delayed strike at a random
// spot of a square around the character. The damage of the strike lands at the nearest point
// inside the play area, while its bomb, circle and hit effect are shown at the random spot.
//
// tootalSpawnCount limits the summons: -1 never stops; a limit N gives N + 1 summons, because
// the timer stops only once the counter has passed the limit.
//
// The caster keeps its strikes: as it is made (with its chunk, or ahead by a spawner) it makes
// StrikesAhead() of them, switched off, each with its own pieces (DelayDamagerComponent::
// MakePooled), enough for the strikes one caster can have under way at once; a summon takes a
// free one and sets it up as a new one. When the caster goes, its free strikes go with it and
// the ones still under way are destroyed instead of put away.
#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/LayerSet.h"
#include "game/gameplay/enemies/AnimationController.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/enemies/abilities/DelayDamagerComponent.h"
#include "game/gameplay/enemies/abilities/NodePool.h"
#include "game/gameplay/entities/ICharacterInfo.h"
#include "game/gameplay/zone/IActiveGameZone.h"

namespace Corvane::Gameplay::Enemies {

class CharacterSuddenDamager : public Engine::Component {
  ENGINE_REFLECTED(CharacterSuddenDamager);

 public:
  // The strike settings, as content sets them.
  struct Settings {
    float randomSpawnRadius = 1.0f;
    int tootalSpawnCount = -1;
    float delayBeforeSpawn = 1.0f;
    float explosionDelay = 1.0f;
    float damage = 1.0f;
    Engine::LayerSet maskDamage;
    float radiusDamage = 1.0f;
    float radiusPhysics = 1.0f;
    float summonTime = 0.0f;
    float maximumRadiusCircle = 2.0f;
    float durationScalingSelectCircle = 0.5f;
    float durationFadingTransparent = 0.3f;
    float percentOnStartTransparent = 0.7f;
  };

  int SpawnCounter() const { return spawnCounter_; }
  float CurrentTime() const { return currentTime_; }

  void SetEnemy(Enemy* enemy) { enemy_ = enemy; }
  void SetAnimationController(Enemies::AnimationController* controller) { animationController_ = controller; }
  void SetSettings(const Settings& settings);
  void SetDelayDamagerComponentPrefab(Engine::TemplateRef<DelayDamagerComponent> prefab) {
    delayDamagerComponentPrefab_ = std::move(prefab);
  }
  void SetSelectRoundDamagePrefab(Engine::AssetRef<Engine::Template> prefab) { selectRoundDamagePrefab_ = std::move(prefab); }

  // Strikes one caster can have under way at once: a strike lasts its countdown, its removal
  // delay and up to a frame, and a summon follows the last after more than delayBeforeSpawn.
  int StrikesAhead() const;
  static constexpr int MAX_STRIKES_AHEAD = 8;
  // Makes the kept strikes, once (nothing without a delayDamagerComponentPrefab).
  void PrepareStrikes();
  const NodePool& StrikePool() const { return strikes_; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  // Fills `enemy` from the own node when empty.
  void OnCheckContent() override;

 private:
  Engine::Routine Summon();
  void CreateStrike();
  // A kept strike switched on at `at` (or a new one), as a new instance would be.
  DelayDamagerComponent* TakeStrike(const Engine::Vec3& at);

  Engine::Ref<Enemy> enemy_;
  float randomSpawnRadius_ = 1.0f;
  int tootalSpawnCount_ = -1;
  float delayBeforeSpawn_ = 1.0f;
  float explosionDelay_ = 1.0f;
  float damage_ = 1.0f;
  Engine::LayerSet maskDamage_;
  float radiusDamage_ = 1.0f;
  float radiusPhysics_ = 1.0f;
  Engine::TemplateRef<DelayDamagerComponent> delayDamagerComponentPrefab_;
  Engine::Ref<Enemies::AnimationController> animationController_;
  float summonTime_ = 0.0f;
  float maximumRadiusCircle_ = 2.0f;
  Engine::AssetRef<Engine::Template> selectRoundDamagePrefab_;
  float durationScalingSelectCircle_ = 0.5f;
  float durationFadingTransparent_ = 0.3f;
  float percentOnStartTransparent_ = 0.7f;

  Entities::ICharacterInfo* characterInfo_ = nullptr;
  IActiveGameZone* activeGameZone_ = nullptr;
  Engine::Ref<Engine::Object> characterInfoObject_;
  Engine::Ref<Engine::Object> activeGameZoneObject_;
  float currentTime_ = 0.0f;
  int spawnCounter_ = 0;
  NodePool strikes_;
};

}  // namespace Corvane::Gameplay::Enemies
