/*
 * Drives the character's animator through parameter ids hashed from their names, on an animator
 * that is either authored or found during the content check.
 */
#include "game/gameplay/character/CharacterAnimationController.h"

#include "engine/core/SceneNode.h"

namespace Corvane::Gameplay::Characters {

ENGINE_REFLECT(CharacterAnimationController) { type.Field("animator", &CharacterAnimationController::animator_); }

int CharacterAnimationController::SpeedId() {
  // Hashed once, on the first call, then shared by every instance.
  static const int ID = Engine::Animator::StringToHash(SPEED_PARAMETER);
  return ID;
}

int CharacterAnimationController::DieId() {
  static const int ID = Engine::Animator::StringToHash(DIE_PARAMETER);
  return ID;
}

// Character passes a ratio, not units per second: smoothed speed 2 with movementSpeed 4 arrives as
// 0.5.
void CharacterAnimationController::SetSpeed(float speed) { animator_->SetFloat(SpeedId(), speed); }

void CharacterAnimationController::Die() { animator_->SetTrigger(DieId()); }

void CharacterAnimationController::ApplyRootMotion() { animator_->SetApplyRootMotion(true); }

void CharacterAnimationController::OnCheckContent() {
  // An authored reference wins; the search only fills an empty one.
  if (!animator_) animator_ = Node()->GetComponentInChildren<Engine::Animator>(true);
}

}  // namespace Corvane::Gameplay::Characters
