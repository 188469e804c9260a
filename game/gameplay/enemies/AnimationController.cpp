/*
 * Requests an enemy's animations by first resetting one trigger and then setting another. No state
 * is kept here, so a repeated call simply makes the same request again.
 */
#include "game/gameplay/enemies/AnimationController.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(AnimationController) { type.Field("animator", &AnimationController::animator_); }

namespace {

// Hashed once for the whole game, not per enemy.
const int IDLE = Engine::Animator::StringToHash("Idle");
const int DIE = Engine::Animator::StringToHash("Die");
const int WALK = Engine::Animator::StringToHash("Walk");
const int ATTACK = Engine::Animator::StringToHash("Attack");

}  // namespace

void AnimationController::Walk() {
  Engine::Animator* animator = animator_.Get();
  if (animator == nullptr) return;
  animator->ResetTrigger(IDLE);
  animator->SetTrigger(WALK);
}

void AnimationController::Idle() {
  Engine::Animator* animator = animator_.Get();
  if (animator == nullptr) return;
  animator->ResetTrigger(WALK);
  animator->SetTrigger(IDLE);
}

void AnimationController::Attack() {
  Engine::Animator* animator = animator_.Get();
  if (animator == nullptr) return;
  // Only "Idle" is cleared, so a "Walk" still pending stays set beside the attack.
  animator->ResetTrigger(IDLE);
  animator->SetTrigger(ATTACK);
}

void AnimationController::Death() {
  Engine::Animator* animator = animator_.Get();
  if (animator == nullptr) return;
  // An attack requested just before death is withdrawn; a pending "Idle" or "Walk" is left as it
  // is.
  animator->ResetTrigger(ATTACK);
  animator->SetTrigger(DIE);
}

}  // namespace Corvane::Gameplay::Enemies
