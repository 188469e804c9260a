/*
 * Ties the path tween to its enemy's events: OnCreate subscribes, then an activation restarts the
 * path and a death kills it. OnCheckContent fills an empty enemy reference before the base looks
 * for the path.
 */
#include "game/gameplay/enemies/motion/PathMotionComponent.h"

#include "engine/core/Errors.h"
#include "game/gameplay/enemies/ReferenceLog.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(PathMotionComponent) {
  type.Base<BasePathMotionComponent>();
  type.Field("enemy", &PathMotionComponent::enemy_);
}

void PathMotionComponent::OnCreate() {
  if (!enemy_) throw Engine::NullReferenceError("The path motion has no enemy");
  // The handlers capture a Ref instead of `this`, and do nothing once it no longer resolves.
  Engine::Ref<PathMotionComponent> self(this);
  enemy_->ChangeStateIsActive.Subscribe([self](bool isActive) {
    if (PathMotionComponent* motion = self.Get()) motion->EnemyOnChangeStateIsActive(isActive);
  });
  enemy_->Died.Subscribe([self] {
    if (PathMotionComponent* motion = self.Get()) motion->EnemyOnDied();
  });
  // An enemy that is already active raised its event before this subscription, so that activation
  // is handled here.
  if (enemy_->IsActive()) EnemyOnChangeStateIsActive(true);
}

void PathMotionComponent::EnemyOnChangeStateIsActive(bool isActive) {
  if (!isActive) return;
  if (Engine::PathTweenComponent* path = pathTween_.Get()) path->Restart();
}

void PathMotionComponent::EnemyOnDied() {
  if (Engine::PathTweenComponent* path = pathTween_.Get()) path->Kill();
}

void PathMotionComponent::OnCheckContent() {
  if (!enemy_) {
    if (Enemy* found = GetComponentInChildren<Enemy>(true)) {
      enemy_ = found;
      ReferenceLog::Filled(ReferenceLog::SET_FORMAT, "PathMotionComponent", Node());
    }
  }
  BasePathMotionComponent::OnCheckContent();
}

}  // namespace Corvane::Gameplay::Enemies
