#pragma once
// AnimationController: the enemy's animator driver — four triggers, each clearing the one it
// replaces so a stale request cannot fire later. Every call is a no-op without an animator, so
// templates without animation need no special casing.
#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Corvane::Gameplay::Enemies {

class AnimationController : public Engine::Component {
  ENGINE_REFLECTED(AnimationController);

 public:
  // Clears "Idle", sets "Walk".
  void Walk();
  // Clears "Walk", sets "Idle".
  void Idle();
  // Clears "Idle", sets "Attack". Called by the enemy's shooters and the sudden damager.
  void Attack();
  // Clears "Attack", sets "Die". Called by the enemy's death.
  void Death();
  bool HasAnimator() const { return static_cast<bool>(animator_); }

  Engine::Animator* Animator() const { return animator_.Get(); }
  void SetAnimator(Engine::Animator* animator) { animator_ = animator; }

 private:
  Engine::Ref<Engine::Animator> animator_;
};

}  // namespace Corvane::Gameplay::Enemies
