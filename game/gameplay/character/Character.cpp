#include "game/gameplay/character/Character.h"

#include "engine/audio/SoundSystem.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "game/core/Joystick.h"
#include "game/gameplay/skills/IStatMultiplier.h"
#include "game/gameplay/skills/SkillDummy.h"
#include "game/gameplay/zone/ActiveGameZone.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Gameplay::Characters {

ENGINE_REFLECT(Character) {
  type.Base<Entities::Entity>();
  type.Field("healthBar", &Character::healthBar_);
  type.Field("modelRootTransform", &Character::modelRootTransform_);
  type.Field("leftHandRoot", &Character::leftHandRoot_);
  type.Field("rightHandRoot", &Character::rightHandRoot_);
  type.Field("leftShootController", &Character::leftShootController_);
  type.Field("rightShootController", &Character::rightShootController_);
  type.Field("animationController", &Character::animationController_);
  type.Field("moveAnimationCurve", &Character::moveAnimationCurve_);
  type.Field("animationSpeedLerpFactor", &Character::animationSpeedLerpFactor_, Engine::NumberRange::Between(0, 1));
  type.Field("hintsView", &Character::hintsView_);
  type.Field("hurtSound", &Character::hurtSound_);
  type.Field("shieldUpSound", &Character::shieldUpSound_);
  type.Field("shieldBlockSound", &Character::shieldBlockSound_);
  type.Field("shieldBubble", &Character::shieldBubble_);
}

void Character::Setup(ActiveGameZone* activeGameZone, std::shared_ptr<const Configuration::CharacterConfig> characterConfig,
                      Core::Joystick* joystick, float speedMoveToPosition, std::string_view weaponNameLeft,
                      std::string_view weaponNameRight) {
  if (!characterConfig) throw Engine::ArgumentError("The character needs its configuration");
  activeGameZone_ = activeGameZone;
  config_ = std::move(characterConfig);
  joystick_ = joystick;
  speedMoveToPosition_ = speedMoveToPosition;

  healthComponent_ = std::make_unique<Entities::HealthComponent>(config_->MaxHp(), healthBar_.Get());
  healthComponent_->Died.Subscribe(this, &Character::HealthOnDied);
  healthComponent_->Died.Subscribe(this, &Character::Death);

  thisTransform_ = Node();
  thisTransform_->SetPosition(config_->CharacterStartPosition());
  // The jump to the start point is not movement: the first speed sample starts from here.
  lastPos_ = thisTransform_->Position();

  ArmHand(weaponNameLeft, true);
  ArmHand(weaponNameRight, false);

  statsMultiplier_ = std::make_unique<Skills::StatsMultiplier>();
  // Both hands fire the shot-pattern skills' bolts too, mirrored: outward is each hand's side.
  leftShootController_->SetupVolley(statsMultiplier_.get(), -1.0f);
  rightShootController_->SetupVolley(statsMultiplier_.get(), 1.0f);
}

void Character::ArmHand(std::string_view weaponName, bool left) {
  const Configuration::WeaponConfigDTO& weapon = config_->WeaponsConfig().GetWeaponDataByName(weaponName);
  // The model is swapped first because the shooter takes its launch pivot from the new crossbow.
  Shooting::CrossbowView* crossbow =
      left ? ChangeCrossbowInLeftHand(weapon.CrossbowPrefab()) : ChangeCrossbowInRightHand(weapon.CrossbowPrefab());
  Components::Launchers::DynamicShootController& shooter = left ? *leftShootController_ : *rightShootController_;
  shooter.ChangeLauncher(weapon);
  shooter.SetupLaunchPivot(*crossbow);
}

void Character::Activate() {
  // Activation cancels a pending walk; otherwise OnUpdate would neither steer nor walk, since the
  // walk only advances while inactive.
  isMoveToPosition_ = false;
  Entity::Activate();
}

// Only gives the order. The steps are taken by OnUpdate, and only while the character is not
// active.
void Character::MoveToPosition(Engine::SceneNode* pointToMove) {
  if (pointToMove == nullptr) throw Engine::ArgumentError("The character needs a point to walk to");
  pointToMove_ = pointToMove;
  // Kept as the full length of the walk, from which progress is worked out: 10 at the start and 4
  // left reads the curve at 1 - 4 / 10 = 0.6.
  startingDistance_ = Engine::Vec3::Distance(Node()->Position(), pointToMove->Position());
  isMoveToPosition_ = true;
}

void Character::HitDamage(Entities::IDamager& damager) {
  if (!IsActive()) return;
  const bool shielded = IsShieldUp();
  if (!shielded) Entity::HitDamage(damager);
  Engine::Sounds::Here(*this, shielded ? shieldBlockSound_ : hurtSound_);
  UI::HintsView* hints = hintsView_.Get();
  if (hints == nullptr) return;
  // The shield took it: the player sees that it held, not a number that did nothing.
  if (shielded)
    hints->ShowBlocked();
  else
    hints->Setup(damager.GetDamageValue());
}

bool Character::IsShieldUp() const {
  return statsMultiplier_ != nullptr && statsMultiplier_->ShieldMultiplierCount() > 0.0f &&
         statsMultiplier_->ShieldIsActiveMultiplier();
}

void Character::UpdateShieldBubble() {
  Engine::SceneNode* bubble = shieldBubble_.Get();
  if (bubble == nullptr) return;
  const bool show = IsShieldUp() && healthComponent_ != nullptr && healthComponent_->IsAlive();
  if (bubble->ActiveSelf() != show) bubble->SetActive(show);
}

void Character::ApplySkill(std::shared_ptr<Skills::BaseSkill> skill) {
  if (!skill) throw Engine::ArgumentError("The character cannot take an empty skill");
  if (!statsMultiplier_) throw Engine::InvalidOperationError("The character takes skills only once it is set up");
  auto stat = std::dynamic_pointer_cast<Skills::IStatMultiplier>(skill);
  if (!stat && !std::dynamic_pointer_cast<Skills::SkillDummy>(skill))
    throw Engine::NotSupportedError("The character has no use for a skill of type " +
                                    std::to_string(static_cast<int32_t>(skill->Type())));
  appliedSkills_.push_back(skill);
  if (stat) {
    skillType_.push_back(skill->Type());
    statsMultiplier_->AddMultiplier(std::move(stat));
    // A shot-pattern skill adds bolts to every shot: the hands' pools grow now, in the frame the
    // skill is taken, not shot by shot in the fight that follows.
    for (Components::Launchers::DynamicShootController* hand : {leftShootController_.Get(), rightShootController_.Get()})
      if (hand != nullptr) hand->PrepareBolts();
  }
}

Shooting::CrossbowView* Character::ChangeCrossbowInLeftHand(const CrossbowPrefab& crossbowPrefab) {
  return ChangeCrossbow(leftHandRoot_.Get(), crossbowPrefab);
}

Shooting::CrossbowView* Character::ChangeCrossbowInRightHand(const CrossbowPrefab& crossbowPrefab) {
  return ChangeCrossbow(rightHandRoot_.Get(), crossbowPrefab);
}

Shooting::CrossbowView* Character::ChangeCrossbow(Engine::SceneNode* handRoot, const CrossbowPrefab& crossbowPrefab) {
  // Both checks come before the old model is destroyed, so a failure leaves the hand as it was.
  if (handRoot == nullptr) throw Engine::NullReferenceError("The character's hand node is not set");
  if (!crossbowPrefab) throw Engine::NullReferenceError("The weapon has no crossbow model");
  Utils::EngineExtensions::DestroyAllChildren(handRoot);
  // Instantiated with the template's own transform under the hand: its own rotation stays, the
  // position is the hand's.
  Engine::SceneNode* node = crossbowPrefab->InstantiateIn(*GetWorld(), handRoot);
  node->SetLocalPosition(Engine::Vec3::Zero());
  // Only the model's root takes the character's layer; its parts keep theirs.
  node->SetLayer(Node()->Layer());
  return node->GetComponent<Shooting::CrossbowView>();
}

Engine::Vec3 Character::CurrentPosition() const { return Node()->Position(); }

float Character::ShotDamageMultiplier() const {
  return statsMultiplier_ ? statsMultiplier_->DamageMultiplier() : 1.0f;
}

float Character::ShotsSpeedMultiplier() const {
  // Before Setup this answers 0, whereas the damage and bullet speed getters answer 1.
  return statsMultiplier_ ? statsMultiplier_->ShotsSpeedMultiplier() : 0.0f;
}

float Character::BulletSpeedMultiplier() const {
  return statsMultiplier_ ? statsMultiplier_->BulletSpeedMultiplier() : 1.0f;
}

void Character::HealthOnDied() {
  // Deactivated before the event is raised, so listeners already see an inactive character.
  Deactivate();
  Died.Raise();
}

void Character::Death() {
  // The animation and the bar are handled separately; a missing one skips only its own step.
  if (CharacterAnimationController* animation = animationController_.Get()) {
    animation->ApplyRootMotion();
    animation->Die();
  }
  if (UI::HealthBarView* bar = healthBar_.Get()) bar->Node()->SetActive(false);
}

void Character::OnUpdate() {
  if (!statsMultiplier_) return;  // not (fully) set up: nothing to move or animate
  if (IsActive()) {
    if (!isMoveToPosition_) {
      if (healthComponent_->IsAlive()) DoMove(joystick_->DirectionNormalized());
      HandleSkills();
    }
  } else if (isMoveToPosition_) {
    MoveToPositionStep();
  }
  UpdateAnimationSpeed();
  UpdateShieldBubble();
}

void Character::DoMove(const Engine::Vec3& direction) {
  const float dt = Engine::Time::DeltaTime();
  // A frame that takes no game time (the level paused under a popup) moves nothing and lets no
  // finger movement pile up for later.
  if (!(dt > 0.0f)) return;
  RotateBody(direction);

  Engine::SceneNode* self = thisTransform_.Get();
  const Engine::Vec3 p = self->Position();
  // The wish is clamped to the zone before it joins the backlog, so pushing against the border
  // does not store movement beyond it.
  const Engine::Vec3 b = activeGameZone_->GetClosestPointInsideCharacterBorder(p + direction);
  const Engine::Vec3 w = b - p;
  deltaPosition_ += w;

  const float movementSpeed = config_->MovementSpeed();
  // The speed needed to work off the whole backlog in this frame. With a limit of 5, a dt of 0.02
  // and a backlog of 0.3 it is 15, so the step is 0.3 * 5 / 15 = 0.1.
  const float s = deltaPosition_.Length() / dt;
  // Capped: one frame's step along the whole wish; the rest stays in deltaPosition. The capped
  // target is not clamped to the zone again.
  const Engine::Vec3 target = movementSpeed < s ? p + deltaPosition_ * (movementSpeed / s) : b;
  self->SetPosition(target);
  // Since w is b - p, this subtracts target - p, the way really covered, when the step was capped:
  // 0.3 - 0.1 leaves 0.2. Uncapped, target equals b and exactly this frame's w is taken off.
  deltaPosition_ -= w - (b - target);
}

void Character::RotateBody(const Engine::Vec3& direction) {
  if (direction.Length() < MIN_TURN_DIRECTION_LENGTH) return;
  Engine::SceneNode* model = modelRootTransform_.Get();
  if (model == nullptr) return;
  const float maxAngle = config_->RotationBodyFactorAngleMax();
  const Engine::Vec3 euler = model->EulerAngles();
  const float y0 = euler.y < 180.0f ? euler.y : euler.y - 360.0f;
  float y = Engine::Scalar::Lerp(y0, direction.x * maxAngle, Engine::Time::DeltaTime() * BODY_TURN_RATE);
  // The body aims at the full angle but never leans past half of it.
  const float half = maxAngle * 0.5f;
  if (std::fabs(y) > half) y = half * Engine::Scalar::Sign(y);
  model->SetEulerAngles({euler.x, y, euler.z});
}

void Character::MoveToPositionStep() {
  Engine::SceneNode* point = pointToMove_.Get();
  Engine::SceneNode* self = thisTransform_.Get();
  // A lost point gives a zero vector only to keep d defined; the test below ends the walk before
  // anything is divided by it.
  const Engine::Vec3 toPoint = point != nullptr ? point->Position() - self->Position() : Engine::Vec3::Zero();
  const float d = toPoint.Length();
  // A point that has gone (the level torn down) ends the walk as an arrival would.
  if (point == nullptr || d <= DISTANCE_TO_END_MOVE_TO_POSITION) {
    // Arrival only clears the order. The character stays inactive until someone calls Activate.
    isMoveToPosition_ = false;
    return;
  }
  // The point may have moved away since the walk was ordered: the progress then drops below 0
  // and the curve is read there.
  const float k = moveAnimationCurve_.Evaluate(1.0f - d / startingDistance_);
  // toPoint / d is the unit direction and k scales the speed. The curve must therefore give more
  // than 0 at progress 0, or the character never leaves its starting spot.
  self->SetPosition(self->Position() + toPoint / d * (speedMoveToPosition_ * k * Engine::Time::DeltaTime()));
}

void Character::HandleSkills() {
  for (size_t i = 0; i < skillType_.size();) {
    if (skillType_[i] != Skills::SkillType::Shield) {
      // Only the shield needs work every frame.
      skillType_.erase(skillType_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ShieldStep();
    ++i;
  }
}

void Character::ShieldStep() {
  statsMultiplier_->ShieldSkill(timeToLoseSkill_);
  const bool shieldUp = statsMultiplier_->ShieldIsActiveMultiplier();
  if (shieldUp && !shieldWasUp_) Engine::Sounds::Here(*this, shieldUpSound_);
  shieldWasUp_ = shieldUp;
  const float duration = statsMultiplier_->ShieldDurationMultiplier();
  const float reload = statsMultiplier_->TimeForShieldReloadMultiplier();
  if (timeToLoseSkill_ <= duration) {
    // The reload countdown starts again from the last frame the shield is up.
    timeToActivationSkill_ = reload;
  } else if (timeToActivationSkill_ <= 0.0f) {
    timeToLoseSkill_ = 0.0f;
  }
  const float dt = Engine::Time::DeltaTime();
  timeToLoseSkill_ += dt;
  timeToActivationSkill_ -= dt;
}

void Character::UpdateAnimationSpeed() {
  const float dt = Engine::Time::DeltaTime();
  // No time passed, no speed to measure: keep the last sample rather than divide by zero.
  if (!(dt > 0.0f)) return;
  const Engine::Vec3 position = thisTransform_->Position();
  const float measured = (position - lastPos_).Length() / dt;
  lastSpeed_ = Engine::Scalar::Lerp(measured, lastSpeed_, animationSpeedLerpFactor_);
  if (CharacterAnimationController* animation = animationController_.Get())
    animation->SetSpeed(lastSpeed_ / config_->MovementSpeed());
  lastPos_ = position;
}

void Character::OnCheckContent() {
  Entity::OnCheckContent();
  if (!Engine::Assets::IsValidating()) return;
  const std::string path = Utils::EngineExtensions::GetPathToGO(Node());
  auto require = [&path](bool present, const char* name) {
    if (!present) Engine::Log::Error("The character '" + path + "' has no " + name);
  };
  require(static_cast<bool>(healthBar_), "healthBar");
  require(static_cast<bool>(modelRootTransform_), "modelRootTransform");
  require(static_cast<bool>(leftHandRoot_), "leftHandRoot");
  require(static_cast<bool>(rightHandRoot_), "rightHandRoot");
  require(static_cast<bool>(leftShootController_), "leftShootController");
  require(static_cast<bool>(rightShootController_), "rightShootController");
  require(static_cast<bool>(animationController_), "animationController");
  require(static_cast<bool>(hintsView_), "hintsView");
  if (!(animationSpeedLerpFactor_ >= 0.0f && animationSpeedLerpFactor_ <= 1.0f))
    Engine::Log::Error("The character '" + path + "' has an animationSpeedLerpFactor outside 0..1");
}

}  // namespace Corvane::Gameplay::Characters
