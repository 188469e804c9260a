#pragma once
// PathMotionComponent: runs the node's authored path while its enemy is alive. Every activation
// restarts the path from the beginning (start delay included); a deactivation leaves it running;
// death kills it, so the body stops where it fell.
#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/enemies/motion/BasePathMotionComponent.h"

namespace Corvane::Gameplay::Enemies {

class PathMotionComponent : public BasePathMotionComponent {
  ENGINE_REFLECTED(PathMotionComponent);

 public:
  Enemy* GetEnemy() const { return enemy_.Get(); }
  void SetEnemy(Enemy* enemy) { enemy_ = enemy; }

  void OnCreate() override;
  // Fills `enemy` from the node or its children when empty (and logs it), then the path.
  void OnCheckContent() override;

 private:
  void EnemyOnChangeStateIsActive(bool isActive);
  void EnemyOnDied();

  Engine::Ref<Enemy> enemy_;
};

}  // namespace Corvane::Gameplay::Enemies
