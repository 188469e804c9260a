#pragma once
// EnemiesActivator: a volume across the chapter that sets a group of enemies walking when the
// character reaches it. It fires once: the first entry switches its own trigger off.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/enemies/motion/EnemyMotionControllerBase.h"

namespace Corvane::Gameplay::Triggers {

class EnemiesActivator : public Engine::Component {
  ENGINE_REFLECTED(EnemiesActivator);

 public:
  const std::vector<Engine::Ref<Enemies::EnemyMotionControllerBase>>& EnemiesToStart() const { return enemies_; }
  Engine::Collider* TriggerCollider() const { return triggerCollider_.Get(); }

  // For volumes put together in code.
  void SetEnemies(std::vector<Engine::Ref<Enemies::EnemyMotionControllerBase>> enemies) { enemies_ = std::move(enemies); }
  void SetTriggerCollider(Engine::Collider* collider) { triggerCollider_ = collider; }

  // A Character on the entering collider's own node spends the volume and starts every listed
  // motion, in list order.
  void OnOverlapBegin(Engine::Collider* other) override;

 private:
  std::vector<Engine::Ref<Enemies::EnemyMotionControllerBase>> enemies_;
  Engine::Ref<Engine::Collider> triggerCollider_;
};

}  // namespace Corvane::Gameplay::Triggers
