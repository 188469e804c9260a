#pragma once
// Enemy: the entity of every hostile thing in a chapter — walkers, shooters, towers, spawners.
// It can enter with a spawn effect while its model is hidden, takes hits from the character's
// bullets and area strikes, bounces (squash and rim glow, through EnemyView) on every hit it
// survives, and on death plays its death animation and is removed destroyingTime seconds later.
// Movement, shooting and abilities are separate components on the same template that listen to
// its events (Died, Hit, ChangeStateIsActive).
#include "game/core/ComponentKinds.h"
#include <memory>
#include <optional>

#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "game/gameplay/entities/Entity.h"
#include "game/gameplay/entities/HealthComponent.h"
#include "game/gameplay/entities/IDamager.h"
#include "game/gameplay/shooting/controllers/IAttackAnimation.h"
#include "game/ui/indicators/HealthBarView.h"
#include "game/ui/indicators/HintsView.h"

namespace Corvane::Gameplay::Enemies {

class AnimationController;
class EnemyView;

class Enemy : public Entities::Entity, public Entities::IDamager, public Components::IAttackAnimation {
  ENGINE_REFLECTED(Enemy);
 public:
  ENGINE_COMPONENT_KIND(Enemy, Kinds::Enemy);
  Enemy() { MarkKind(KIND); }

  // Health an enemy starts with when its template leaves `health` at 0.
  static constexpr float DEFAULT_HEALTH = 20.0f;

  // Raised by every hit, also one that changed nothing (invincible or already dead).
  Engine::Event<> Hit;

  // Enters with the spawn effect: the template asks for it and no spawner switched it off.
  bool IsSpawning() const { return isSpawning_ && !isDisableSpawning_; }
  // False once health has reached 0 (and before the health object exists).
  bool IsAlive() const { return healthComponent_.has_value() && healthComponent_->IsAlive(); }
  // The animator driver; nullptr when the template has none.
  Enemies::AnimationController* AnimationController() const { return animationController_.Get(); }
  // The health object, nullptr before the first frame.
  const Entities::HealthComponent* Health() const { return healthComponent_ ? &*healthComponent_ : nullptr; }
  // The model has been shown (or the enemy does not spawn).
  bool IsSpawnModel() const { return isSpawnModel_; }
  // Game time at which a spawning enemy shows its model.
  float SpawnTime() const { return spawnTime_; }

  // An enemy touching the character takes one health point per hit.
  float GetDamageValue() const override { return 1.0f; }
  float ShotDamageMultiplier() const override { return 1.0f; }
  float ShotsSpeedMultiplier() const override { return 0.0f; }
  float BulletSpeedMultiplier() const override { return 1.0f; }

  // The base hit rule (no IsActive check: inactive enemies take damage too), then Hit, then a
  // bounce when the enemy survived.
  void HitDamage(Entities::IDamager& damager) override;
  // Death: leaves play, raises Died, plays "Die" and schedules the node's removal (only with an
  // animator, unless isNotDestroyAfterDied), switches the collider and health bar off if asked.
  // Public because a detonator kills its enemy directly; it may run more than once.
  void OnDied() override;
  // A detonator has gone off: the enemy dies.
  void DetonationStarted();
  // Spawners switch the spawn effect off on the enemies they create.
  void DisableSpawning() { isDisableSpawning_ = true; }
  // IAttackAnimation, for the enemy's shooters.
  void PlayAttack() override;

  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnCheckContent() override;

  // Template fields, for code that builds enemies without content.
  void SetHpView(UI::HealthBarView* view) { hpView_ = view; }
  void SetHintsView(UI::HintsView* view) { hintsView_ = view; }
  void SetIsSpawning(bool spawning) { isSpawning_ = spawning; }
  void SetSpawnEffect(Engine::ParticleEmitter* effect) { spawnEffect_ = effect; }
  void SetDelayEnableModel(float seconds) { delayEnableModel_ = seconds; }
  void SetModelRoot(Engine::SceneNode* root) { modelRoot_ = root; }
  void SetHealth(float health) { health_ = health; }
  void SetIsNotDestroyAfterDied(bool keep) { isNotDestroyAfterDied_ = keep; }
  void SetIsDisableColliderAfterDied(bool disable) { isDisableColliderAfterDied_ = disable; }
  void SetIsDisableHealthAfterDied(bool disable) { isDisableHealthAfterDied_ = disable; }
  void SetMainCollider(Engine::Collider* collider) { mainCollider_ = collider; }
  void SetAnimationController(Enemies::AnimationController* controller);
  void SetDestroyingTime(float seconds) { destroyingTime_ = seconds; }
  void SetEnemyView(EnemyView* view);

  Engine::SceneNode* ModelRoot() const { return modelRoot_.Get(); }
  UI::HealthBarView* HpView() const { return hpView_.Get(); }
  Engine::Collider* MainCollider() const { return mainCollider_.Get(); }
  float DestroyingTime() const { return destroyingTime_; }
  bool IsNotDestroyAfterDied() const { return isNotDestroyAfterDied_; }

 protected:
  Entities::HealthComponent* HealthComponent() override { return healthComponent_ ? &*healthComponent_ : nullptr; }

 private:
  Engine::Ref<UI::HealthBarView> hpView_;
  Engine::Ref<UI::HintsView> hintsView_;
  float waitTimeForHint_ = 0.0f;
  bool isSpawning_ = false;
  Engine::Ref<Engine::ParticleEmitter> spawnEffect_;
  Engine::SoundRef spawnSound_;
  Engine::SoundRef deathSound_;
  float delayEnableModel_ = 0.0f;
  Engine::Ref<Engine::SceneNode> modelRoot_;
  float health_ = 0.0f;
  bool isNotDestroyAfterDied_ = false;
  bool isDisableColliderAfterDied_ = false;
  bool isDisableHealthAfterDied_ = false;
  Engine::Ref<Engine::Collider> mainCollider_;
  Engine::Ref<Enemies::AnimationController> animationController_;
  float destroyingTime_ = 0.0f;
  Engine::Ref<EnemyView> enemyView_;

  // Kept in place: an enemy's first frame allocates nothing for it.
  std::optional<Entities::HealthComponent> healthComponent_;
  bool isSpawnModel_ = false;
  bool isDisableSpawning_ = false;
  float spawnTime_ = 0.0f;
};

}  // namespace Corvane::Gameplay::Enemies
