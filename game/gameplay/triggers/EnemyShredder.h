#pragma once
// EnemyShredder: a volume around the level that removes enemies which leave it — walkers that
// went past the play area, spawned enemies that drifted off.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace Corvane::Gameplay::Triggers {

class EnemyShredder : public Engine::Component {
  ENGINE_REFLECTED(EnemyShredder);

 public:
  // An Enemy on the leaving collider's own node has its node destroyed.
  void OnOverlapEnd(Engine::Collider* other) override;
};

}  // namespace Corvane::Gameplay::Triggers
