#pragma once
// Character: the player's entity, the root component of the character template that the level
// run instantiates inside the play area and sets up at once (Setup, before its first frame).
//
// It carries a crossbow in each hand, each hand with its own shooter that fires by itself while
// the character is active. Each active frame it moves by the joystick inside the play area's
// inner border, at most movementSpeed: a fast swipe that asks for more than one frame's step
// leaves the rest in deltaPosition, which is worked off in the frames after, also once the finger
// is released. It leans its model a little into the side it moves to and feeds its measured
// speed to its animator. Between chapters, while inactive, it walks on its own to a point along
// an authored speed curve. It keeps the skills the player picks, their multipliers and the
// shield's on/off cycle.
//
// Death comes from its health object, whose subscribers run in this order: the character's own
// death step (Deactivate, so the shooters stop, then the character's own Died event, to which
// the level run listens), the death animation (root motion, the "Die" trigger, the health bar
// hidden), and last the entity's step that raises the inherited Entity::Died. The two Died
// events are separate: listeners holding the character as an Entity hear the inherited one.
#include "game/core/ComponentKinds.h"
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"
#include "game/config/CharacterConfig.h"
#include "game/gameplay/character/CharacterAnimationController.h"
#include "game/gameplay/entities/Entity.h"
#include "game/gameplay/entities/HealthComponent.h"
#include "game/gameplay/entities/ICharacterInfo.h"
#include "game/gameplay/shooting/CrossbowView.h"
#include "game/gameplay/shooting/controllers/DynamicShootController.h"
#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/SkillType.h"
#include "game/gameplay/skills/StatsMultiplier.h"
#include "game/ui/indicators/HealthBarView.h"
#include "game/ui/indicators/HintsView.h"

namespace Corvane::Core {
class Joystick;
}

namespace Corvane::Gameplay {
class ActiveGameZone;
}

namespace Corvane::Gameplay::Characters {

class Character : public Entities::Entity, public Entities::ICharacterInfo {
  ENGINE_REFLECTED(Character);
 public:
  ENGINE_COMPONENT_KIND(Character, Kinds::Character);
  Character() { MarkKind(KIND); }

  // A walk to a point ends once the character is this close to it.
  static constexpr float DISTANCE_TO_END_MOVE_TO_POSITION = 0.2f;
  // A joystick direction shorter than this does not turn the body.
  static constexpr float MIN_TURN_DIRECTION_LENGTH = 0.00001f;
  // How fast the body's yaw follows the side it moves to, per second.
  static constexpr float BODY_TURN_RATE = 4.0f;

  using CrossbowPrefab = Engine::TemplateRef<Shooting::CrossbowView>;

  // Called once by the level run right after instantiation, before the first frame: keeps the
  // play area, configuration and joystick, makes the health object (maxHp, shown on healthBar),
  // moves the node to the configured start position, arms both hands with the named weapons of
  // the catalogue (left first) and makes an empty StatsMultiplier. A weapon name the catalogue
  // does not know throws Engine::InvalidOperationError; a weapon whose launcher setting no hand
  // launcher takes throws Engine::NotSupportedError.
  void Setup(ActiveGameZone* activeGameZone, std::shared_ptr<const Configuration::CharacterConfig> characterConfig,
             Core::Joystick* joystick, float speedMoveToPosition, std::string_view weaponNameLeft,
             std::string_view weaponNameRight);

  // Cancels a walk still pending, then activates the entity.
  void Activate() override;
  // Orders a walk to the node (it may move meanwhile). The level run uses it between chapters,
  // while the character is inactive; the walk ends by itself within
  // DISTANCE_TO_END_MOVE_TO_POSITION of the node.
  void MoveToPosition(Engine::SceneNode* pointToMove);

  // One hit. While inactive (walking between chapters, dead) nothing happens, not even a number.
  // A hit the shield absorbs leaves health alone and shows "Blocked" instead of a number; any
  // other goes through the entity's rule (which ignores it while invincible) and shows its raw
  // damage.
  void HitDamage(Entities::IDamager& damager) override;

  // A skill the character does not have yet (a repeated pick levels the existing one up
  // instead). Stat skills go to the StatsMultiplier and wait for their per-frame handling; a
  // dummy is only kept. Any other kind throws Engine::NotSupportedError, a null skill
  // Engine::ArgumentError.
  void ApplySkill(std::shared_ptr<Skills::BaseSkill> skill);
  // Every skill applied so far, in order.
  const Skills::AppliedSkillList& AppliedSkills() const { return appliedSkills_; }

  // Replace the crossbow model of one hand with a new instance of the template and return it.
  // The old model goes at the end of the frame.
  Shooting::CrossbowView* ChangeCrossbowInLeftHand(const CrossbowPrefab& crossbowPrefab);
  Shooting::CrossbowView* ChangeCrossbowInRightHand(const CrossbowPrefab& crossbowPrefab);

  // ICharacterInfo: the world position of the character's node.
  Engine::Vec3 CurrentPosition() const override;

  // From the StatsMultiplier (1, 0 and 1 before Setup).
  float ShotDamageMultiplier() const override;
  float ShotsSpeedMultiplier() const override;
  float BulletSpeedMultiplier() const override;

  // The health object made in Setup; nullptr before.
  Entities::HealthComponent* HealthComponent() override { return healthComponent_.get(); }

  // The character's own death event (the level run ends the level as lost on it). It hides the
  // inherited Entity::Died, which is raised after it.
  Engine::Event<> Died;

  // --- what the level run, the developer panel and tests look at ---
  bool IsMoveToPosition() const { return isMoveToPosition_; }
  Engine::SceneNode* PointToMove() const { return pointToMove_.Get(); }
  // Movement asked for but not yet carried out.
  const Engine::Vec3& DeltaPosition() const { return deltaPosition_; }
  // The types of applied skills still waiting for their per-frame handling.
  const std::vector<Skills::SkillType>& SkillTypes() const { return skillType_; }
  // nullptr before Setup.
  const Skills::StatsMultiplier* GetStatsMultiplier() const { return statsMultiplier_.get(); }
  // The shield cycle's clocks: seconds into the current phase, and the reload countdown.
  float TimeToLoseSkill() const { return timeToLoseSkill_; }
  float TimeToActivationSkill() const { return timeToActivationSkill_; }
  // Whether the shield skill's shield is up now (the bubble shows it).
  bool IsShieldUp() const;
  // The smoothed speed of the last frame, in world units per second.
  float LastSpeed() const { return lastSpeed_; }
  const Configuration::CharacterConfig* Config() const { return config_.get(); }

  // --- the template's references, for characters put together in code ---
  UI::HealthBarView* HealthBar() const { return healthBar_.Get(); }
  void SetHealthBar(UI::HealthBarView* view) { healthBar_ = view; }
  Engine::SceneNode* ModelRootTransform() const { return modelRootTransform_.Get(); }
  void SetModelRootTransform(Engine::SceneNode* node) { modelRootTransform_ = node; }
  Engine::SceneNode* LeftHandRoot() const { return leftHandRoot_.Get(); }
  Engine::SceneNode* RightHandRoot() const { return rightHandRoot_.Get(); }
  void SetHandRoots(Engine::SceneNode* left, Engine::SceneNode* right) {
    leftHandRoot_ = left;
    rightHandRoot_ = right;
  }
  Components::Launchers::DynamicShootController* LeftShootController() const { return leftShootController_.Get(); }
  Components::Launchers::DynamicShootController* RightShootController() const { return rightShootController_.Get(); }
  void SetShootControllers(Components::Launchers::DynamicShootController* left,
                           Components::Launchers::DynamicShootController* right) {
    leftShootController_ = left;
    rightShootController_ = right;
  }
  CharacterAnimationController* AnimationController() const { return animationController_.Get(); }
  void SetAnimationController(CharacterAnimationController* controller) { animationController_ = controller; }
  const Engine::Curve& MoveAnimationCurve() const { return moveAnimationCurve_; }
  void SetMoveAnimationCurve(Engine::Curve curve) { moveAnimationCurve_ = std::move(curve); }
  float AnimationSpeedLerpFactor() const { return animationSpeedLerpFactor_; }
  void SetAnimationSpeedLerpFactor(float factor) { animationSpeedLerpFactor_ = factor; }
  UI::HintsView* GetHintsView() const { return hintsView_.Get(); }
  void SetHintsView(UI::HintsView* view) { hintsView_ = view; }
  // Optional: the bubble shown round the character while the shield is up.
  Engine::SceneNode* ShieldBubble() const { return shieldBubble_.Get(); }
  void SetShieldBubble(Engine::SceneNode* node) { shieldBubble_ = node; }

  void OnUpdate() override;
  // Under the content check: every reference the character needs must be set, and the smoothing
  // factor must lie within 0..1; then the entity's own check.
  void OnCheckContent() override;

 private:
  // Death, in the health object's subscription order (see the top of this file).
  void HealthOnDied();
  void Death();

  void DoMove(const Engine::Vec3& direction);
  void RotateBody(const Engine::Vec3& direction);
  void MoveToPositionStep();
  void HandleSkills();
  void ShieldStep();
  void UpdateAnimationSpeed();
  void UpdateShieldBubble();
  Shooting::CrossbowView* ChangeCrossbow(Engine::SceneNode* handRoot, const CrossbowPrefab& crossbowPrefab);
  void ArmHand(std::string_view weaponName, bool left);

  // Authored.
  Engine::Ref<UI::HealthBarView> healthBar_;
  Engine::Ref<Engine::SceneNode> modelRootTransform_;
  Engine::Ref<Engine::SceneNode> leftHandRoot_;
  Engine::Ref<Engine::SceneNode> rightHandRoot_;
  Engine::Ref<Components::Launchers::DynamicShootController> leftShootController_;
  Engine::Ref<Components::Launchers::DynamicShootController> rightShootController_;
  Engine::Ref<CharacterAnimationController> animationController_;
  Engine::Curve moveAnimationCurve_ = Engine::Curve::Constant(0.0f, 1.0f, 1.0f);
  float animationSpeedLerpFactor_ = 0.8f;
  Engine::Ref<UI::HintsView> hintsView_;
  Engine::SoundRef hurtSound_;
  Engine::SoundRef shieldUpSound_;
  Engine::SoundRef shieldBlockSound_;
  bool shieldWasUp_ = false;
  Engine::Ref<Engine::SceneNode> shieldBubble_;

  // Run time.
  Skills::AppliedSkillList appliedSkills_;
  std::unique_ptr<Skills::StatsMultiplier> statsMultiplier_;
  Engine::Ref<ActiveGameZone> activeGameZone_;
  std::shared_ptr<const Configuration::CharacterConfig> config_;
  Engine::Ref<Core::Joystick> joystick_;
  Engine::Ref<Engine::SceneNode> thisTransform_;
  std::unique_ptr<Entities::HealthComponent> healthComponent_;
  std::vector<Skills::SkillType> skillType_;
  float timeToLoseSkill_ = 0.0f;
  float timeToActivationSkill_ = 0.0f;
  Engine::Vec3 deltaPosition_;
  Engine::Vec3 lastPos_;
  float lastSpeed_ = 0.0f;
  bool isMoveToPosition_ = false;
  float speedMoveToPosition_ = 0.0f;
  float startingDistance_ = 0.0f;
  Engine::Ref<Engine::SceneNode> pointToMove_;
};

}  // namespace Corvane::Gameplay::Characters
