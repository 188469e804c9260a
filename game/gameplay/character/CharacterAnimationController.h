#pragma once
// CharacterAnimationController: the character's thin driver of its animator. The character feeds
// it its smoothed speed every frame (as a fraction of the configured movement speed, so the run
// cycle plays at its authored rate at full speed) and tells it when it dies.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Corvane::Gameplay::Characters {

class CharacterAnimationController : public Engine::Component {
  ENGINE_REFLECTED(CharacterAnimationController);

 public:
  // The animator's parameter names.
  static constexpr std::string_view SPEED_PARAMETER = "Speed";
  static constexpr std::string_view DIE_PARAMETER = "Die";

  // Sets the float parameter "Speed".
  void SetSpeed(float speed);
  // Sets the trigger "Die".
  void Die();
  // Switches the animator's root motion on, so the death clip moves the body from where it fell.
  void ApplyRootMotion();

  Engine::Animator* GetAnimator() const { return animator_.Get(); }
  void SetAnimator(Engine::Animator* animator) { animator_ = animator; }

  // Fills an empty `animator` with the first one on this node or below.
  void OnCheckContent() override;

 private:
  // The parameter ids, computed once from the names.
  static int SpeedId();
  static int DieId();

  Engine::Ref<Engine::Animator> animator_;
};

}  // namespace Corvane::Gameplay::Characters
