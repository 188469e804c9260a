/*
 * Carries an enemy from entrance to removal. Enabling sets the time at which a spawning model
 * appears, the start hides that model and builds the health object, and the frame update shows the
 * model once that time has passed. Hits go through the base entity's rule first, and the health
 * read before and after it decides what the player sees. Death, whether by the base rule or a
 * detonator, ends in OnDied.
 */
#include "game/gameplay/enemies/Enemy.h"

#include "engine/audio/SoundSystem.h"

#include "engine/core/World.h"
#include "game/gameplay/enemies/AnimationController.h"
#include "game/gameplay/enemies/EnemyView.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(Enemy) {
  type.Base<Entities::Entity>();
  type.Field("hpView", &Enemy::hpView_);
  type.Field("hintsView", &Enemy::hintsView_);
  type.Field("waitTimeForHint", &Enemy::waitTimeForHint_, Engine::NumberRange::NonNegative());
  type.Field("isSpawning", &Enemy::isSpawning_);
  type.Field("spawnEffect", &Enemy::spawnEffect_);
  type.Field("delayEnableModel", &Enemy::delayEnableModel_, Engine::NumberRange::NonNegative());
  type.Field("modelRoot", &Enemy::modelRoot_);
  // Zero stays a legal value because OnStart reads it as a request for DEFAULT_HEALTH.
  type.Field("health", &Enemy::health_, Engine::NumberRange::NonNegative());
  type.Field("isNotDestroyAfterDied", &Enemy::isNotDestroyAfterDied_);
  type.Field("isDisableColliderAfterDied", &Enemy::isDisableColliderAfterDied_);
  type.Field("isDisableHealthAfterDied", &Enemy::isDisableHealthAfterDied_);
  type.Field("mainCollider", &Enemy::mainCollider_);
  type.Field("animationController", &Enemy::animationController_);
  type.Field("destroyingTime", &Enemy::destroyingTime_, Engine::NumberRange::NonNegative());
  type.Field("enemyView", &Enemy::enemyView_);
  type.Field("spawnSound", &Enemy::spawnSound_);
  type.Field("deathSound", &Enemy::deathSound_);
}

// Defined here because the header only forward-declares the controller type.
void Enemy::SetAnimationController(Enemies::AnimationController* controller) { animationController_ = controller; }

void Enemy::SetEnemyView(EnemyView* view) { enemyView_ = view; }

void Enemy::OnEnable() {
  // Runs on every enable: a re-enabled spawning enemy replays its effect, but its model, once
  // shown, stays shown.
  if (IsSpawning()) {
    // Enabled at game time 10 with a delay of 1.5, the model appears in the first update after
    // 11.5. Enabling again before that starts the wait afresh.
    spawnTime_ = static_cast<float>(Engine::Time::GameTime()) + delayEnableModel_;
    if (Engine::ParticleEmitter* effect = spawnEffect_.Get()) effect->Play();
    Engine::Sounds::Here(*this, spawnSound_);
  } else {
    isSpawnModel_ = true;
  }
}

void Enemy::OnStart() {
  if (IsSpawning()) {
    if (Engine::SceneNode* model = modelRoot_.Get()) model->SetActive(false);
  } else {
    isSpawnModel_ = true;
  }
  // Made before the base start runs, so HealthComponent() no longer returns nullptr there. A
  // template value of 0 gives 20, a value of 35 stays 35.
  healthComponent_.emplace(health_ == 0.0f ? DEFAULT_HEALTH : health_, hpView_.Get());
  Entity::OnStart();
  if (EnemyView* view = enemyView_.Get()) view->Setup(modelRoot_.Get());
}

void Enemy::OnUpdate() {
  if (EnemyView* view = enemyView_.Get()) view->UpdateTime();
  if (!isSpawnModel_ && static_cast<float>(Engine::Time::GameTime()) > spawnTime_) {
    isSpawnModel_ = true;
    if (Engine::SceneNode* model = modelRoot_.Get()) model->SetActive(true);
  }
}

void Enemy::HitDamage(Entities::IDamager& damager) {
  // Read before the base rule, which may lower it; without a health object no number is shown.
  const float before = healthComponent_.has_value() ? healthComponent_->Value() : 0.0f;
  Entity::HitDamage(damager);
  // The player sees what each hit that counted took: a small white number over the bar.
  if (UI::HintsView* hints = hintsView_.Get();
      hints != nullptr && healthComponent_.has_value() && healthComponent_->Value() < before)
    hints->Setup(damager.GetDamageValue());
  // Raised after the base rule, so listeners see the health this hit left.
  Hit.Raise();
  if (healthComponent_.has_value() && healthComponent_->Value() > 0.0f) {
    if (EnemyView* view = enemyView_.Get()) view->VisualizeEnemyDamage();
  }
}

void Enemy::OnDied() {
  Entity::OnDied();
  Engine::Sounds::Here(*this, deathSound_);
  Enemies::AnimationController* controller = animationController_.Get();
  // Without an animator there is no death to watch, so the body stays where it fell.
  if (controller != nullptr && controller->HasAnimator()) {
    controller->Death();
    if (!isNotDestroyAfterDied_) {
      if (Engine::World* world = GetWorld()) world->Destroy(Node(), destroyingTime_);
    }
  }
  // Independent of the animator branch, so a body that stays can still lose its collider and bar.
  if (isDisableColliderAfterDied_) {
    if (Engine::Collider* collider = mainCollider_.Get()) collider->SetEnabled(false);
  }
  if (isDisableHealthAfterDied_) {
    if (UI::HealthBarView* bar = hpView_.Get()) bar->Node()->SetActive(false);
  }
}

// Goes straight to death without dealing a hit, so neither Hit nor a damage number comes from
// here.
void Enemy::DetonationStarted() { OnDied(); }

void Enemy::PlayAttack() {
  if (Enemies::AnimationController* controller = animationController_.Get()) controller->Attack();
}

void Enemy::OnCheckContent() { Entity::OnCheckContent(); }

}  // namespace Corvane::Gameplay::Enemies
