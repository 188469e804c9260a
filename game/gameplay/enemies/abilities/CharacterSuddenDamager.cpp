/*
 * Times an enemy's summons and turns each into a delayed strike near the character. The frame
 * update counts time while the enemy is active and starts a Summon routine, which waits and then
 * calls CreateStrike. That picks the spot, takes a strike from the pool through TakeStrike and
 * hands it the current settings. The pool is filled on creation if the prefab is known by then,
 * otherwise at the first strike. The services fetched in OnStart must still be alive when a strike
 * is created.
 */
#include "game/gameplay/enemies/abilities/CharacterSuddenDamager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/ServiceLocator.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(CharacterSuddenDamager) {
  type.Field("enemy", &CharacterSuddenDamager::enemy_);
  type.Field("randomSpawnRadius", &CharacterSuddenDamager::randomSpawnRadius_, Engine::NumberRange::NonNegative());
  type.Field("tootalSpawnCount", &CharacterSuddenDamager::tootalSpawnCount_, Engine::NumberRange::AtLeast(-1));
  // Must be above zero, since StrikesAhead divides by it.
  type.Field("delayBeforeSpawn", &CharacterSuddenDamager::delayBeforeSpawn_, Engine::NumberRange::Positive());
  type.Field("explosionDelay", &CharacterSuddenDamager::explosionDelay_, Engine::NumberRange::NonNegative());
  type.Field("damage", &CharacterSuddenDamager::damage_, Engine::NumberRange::NonNegative());
  type.Field("maskDamage", &CharacterSuddenDamager::maskDamage_);
  type.Field("radiusDamage", &CharacterSuddenDamager::radiusDamage_, Engine::NumberRange::NonNegative());
  type.Field("radiusPhysics", &CharacterSuddenDamager::radiusPhysics_, Engine::NumberRange::NonNegative());
  type.Field("delayDamagerComponentPrefab", &CharacterSuddenDamager::delayDamagerComponentPrefab_);
  type.Field("animationController", &CharacterSuddenDamager::animationController_);
  type.Field("summonTime", &CharacterSuddenDamager::summonTime_, Engine::NumberRange::NonNegative());
  type.Field("maximumRadiusCircle", &CharacterSuddenDamager::maximumRadiusCircle_, Engine::NumberRange::NonNegative());
  type.Field("selectRoundDamagePrefab", &CharacterSuddenDamager::selectRoundDamagePrefab_);
  type.Field("durationScalingSelectCircle", &CharacterSuddenDamager::durationScalingSelectCircle_, Engine::NumberRange::NonNegative());
  type.Field("durationFadingTransparent", &CharacterSuddenDamager::durationFadingTransparent_, Engine::NumberRange::NonNegative());
  type.Field("percentOnStartTransparent", &CharacterSuddenDamager::percentOnStartTransparent_, Engine::NumberRange::Between(0, 1));
}

// The pool is sized from these values only once, in PrepareStrikes. Later settings reach the next
// strikes but do not resize the stock.
void CharacterSuddenDamager::SetSettings(const Settings& s) {
  randomSpawnRadius_ = s.randomSpawnRadius;
  tootalSpawnCount_ = s.tootalSpawnCount;
  delayBeforeSpawn_ = s.delayBeforeSpawn;
  explosionDelay_ = s.explosionDelay;
  damage_ = s.damage;
  maskDamage_ = s.maskDamage;
  radiusDamage_ = s.radiusDamage;
  radiusPhysics_ = s.radiusPhysics;
  summonTime_ = s.summonTime;
  maximumRadiusCircle_ = s.maximumRadiusCircle;
  durationScalingSelectCircle_ = s.durationScalingSelectCircle;
  durationFadingTransparent_ = s.durationFadingTransparent;
  percentOnStartTransparent_ = s.percentOnStartTransparent;
}

// With a strike life of 2.5 s and a summon every 1 s, floor(2.5) + 1 gives 3 strikes. A limit of 1
// allows two summons, so the count drops to 2; a limit of -1 skips that cap. A life of 10.5 s
// would give 11, which the clamp cuts to MAX_STRIKES_AHEAD.
int CharacterSuddenDamager::StrikesAhead() const {
  constexpr float LONGEST_FRAME = 1.0f / 3.0f;  // the frame clock's own limit
  const float life = explosionDelay_ + DelayDamagerComponent::DESTROY_DELAY + LONGEST_FRAME;
  int count = static_cast<int>(std::floor(life / delayBeforeSpawn_)) + 1;
  if (tootalSpawnCount_ >= 0) count = std::min(count, tootalSpawnCount_ + 1);
  return std::clamp(count, 1, MAX_STRIKES_AHEAD);
}

void CharacterSuddenDamager::OnCreate() { PrepareStrikes(); }

void CharacterSuddenDamager::PrepareStrikes() {
  // Makes repeated calls harmless and leaves the pool untouched while the prefab or world is
  // missing, so TakeStrike can try again later.
  if (strikes_.IsSetup() || !delayDamagerComponentPrefab_ || GetWorld() == nullptr) return;
  strikes_.Setup(delayDamagerComponentPrefab_.Get(), nullptr);
  strikes_.Fill(*GetWorld(), StrikesAhead());
  for (int i = 0; i < strikes_.Count(); ++i)
    if (auto* strike = strikes_.Instance(i)->GetComponent<DelayDamagerComponent>()) strike->MakePooled(selectRoundDamagePrefab_);
}

DelayDamagerComponent* CharacterSuddenDamager::TakeStrike(const Engine::Vec3& at) {
  PrepareStrikes();
  const Engine::Quat rotation = Engine::Quat::Identity();
  Engine::SceneNode* node = strikes_.IsSetup() ? strikes_.Take(*GetWorld(), &at, &rotation) : nullptr;
  // Without a pooled node the strike is a plain instance, which is not marked as pooled here.
  if (node == nullptr) return delayDamagerComponentPrefab_.Instantiate(at, rotation, nullptr);
  auto* strike = node->GetComponent<DelayDamagerComponent>();
  if (!strike->IsPooled()) strike->MakePooled(selectRoundDamagePrefab_);  // one made beyond the stock
  return strike;
}

void CharacterSuddenDamager::OnDestroy() {
  Engine::World* world = GetWorld();
  if (world == nullptr) return;
  // Being switched on is what tells a strike under way from a free one in the stock, so the active
  // ones are orphaned before the free ones are destroyed.
  for (int i = 0; i < strikes_.Count(); ++i)
    if (Engine::SceneNode* node = strikes_.Instance(i); node->ActiveSelf())
      if (auto* strike = node->GetComponent<DelayDamagerComponent>()) strike->Orphan();
  strikes_.DestroyFree(*world);
}

void CharacterSuddenDamager::OnStart() {
  Core::IServiceLocator* services = Core::ServiceLocator::Instance();
  if (services == nullptr) throw Engine::NullReferenceError("The sudden damager found no service registry");
  characterInfo_ = services->GetService<Entities::ICharacterInfo>();
  activeGameZone_ = services->GetService<IActiveGameZone>();
  // The services are components of the level; the weak handles tell when they are gone.
  characterInfoObject_ = dynamic_cast<Engine::Object*>(characterInfo_);
  // The cast gives null for a service that is not an engine object; its handle then keeps the
  // default id, which CreateStrike takes as nothing to check.
  activeGameZoneObject_ = dynamic_cast<Engine::Object*>(activeGameZone_);
}

void CharacterSuddenDamager::OnUpdate() {
  Enemy* enemy = enemy_.Get();
  // The timer holds its value while the enemy is inactive and goes on from there.
  if (enemy == nullptr || !enemy->IsActive()) return;
  // The comparison is strict and the overshoot is dropped. With a delay of 1 s and frames of 0.25
  // s, the timer reaches 1.0, does not fire, and fires one frame later at 1.25.
  if (currentTime_ > delayBeforeSpawn_) {
    currentTime_ = 0.0f;
    StartRoutine(Summon());
    ++spawnCounter_;
  }
  // With a limit of 2, the timer still runs at counts 0, 1 and 2. The third summon raises the
  // counter to 3, so the timer stays at 0 and nothing more starts.
  if (tootalSpawnCount_ == -1 || tootalSpawnCount_ >= spawnCounter_) currentTime_ += Engine::Time::DeltaTime();
}

// Each summon waits in its own routine, so the timer runs on meanwhile and waits may overlap when
// summonTime exceeds delayBeforeSpawn.
Engine::Routine CharacterSuddenDamager::Summon() {
  if (Enemies::AnimationController* controller = animationController_.Get()) controller->Attack();
  co_await Engine::WaitSeconds{summonTime_};
  CreateStrike();
}

void CharacterSuddenDamager::CreateStrike() {
  // PrepareStrikes passes over a missing prefab silently; it becomes an error only when a strike
  // is due.
  if (!delayDamagerComponentPrefab_) throw Engine::NullReferenceError("The sudden damager has no delayDamagerComponentPrefab");
  // Checked before the raw service pointers are used, because they do not turn null when their
  // objects are destroyed. A handle with a real id that no longer resolves means exactly that.
  if (characterInfo_ == nullptr || activeGameZone_ == nullptr ||
      (characterInfoObject_.Id() != Engine::ObjectId{} && !characterInfoObject_) ||
      (activeGameZoneObject_.Id() != Engine::ObjectId{} && !activeGameZoneObject_))
    return;  // the level is being torn down
  // Read after the summon wait, so the strike aims at where the character is now, not where it was
  // when the attack animation began.
  const Engine::Vec3 a = characterInfo_->CurrentPosition();
  Engine::Random& random = Engine::Random::Global();
  const float r1 = random.Range(-randomSpawnRadius_, randomSpawnRadius_);
  const float r2 = random.Range(-randomSpawnRadius_, randomSpawnRadius_);
  // With a radius of 1 and the character at (10, 0, 5), offsets 0.5 and -1 give (10.5, 0, 4). The
  // height is the character's own.
  const Engine::Vec3 p = a + Engine::Vec3(r1, 0.0f, r2);
  const Engine::Vec3 q = activeGameZone_->GetClosestPointInside(p);
  DelayDamagerComponent* strike = TakeStrike(q);
  // All settings are passed for each strike, since a pooled one may have served before. The strike
  // stands at q, while the unclamped p goes along as a separate argument.
  strike->Setup(explosionDelay_, damage_, Node()->Layer(), p, selectRoundDamagePrefab_, maximumRadiusCircle_,
                durationScalingSelectCircle_, durationFadingTransparent_, percentOnStartTransparent_, radiusDamage_,
                radiusPhysics_, maskDamage_);
}

// Keeps an enemy that is already set. If the node has none either, the field stays empty and
// OnUpdate does nothing.
void CharacterSuddenDamager::OnCheckContent() {
  if (enemy_) return;
  if (Enemy* own = GetComponent<Enemy>()) enemy_ = own;
}

}  // namespace Corvane::Gameplay::Enemies
