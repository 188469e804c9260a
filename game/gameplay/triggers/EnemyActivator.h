#pragma once
// EnemyActivator: a volume that switches an enemy on as it enters — placed so that enemies wake
// as the play area reaches them.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace Corvane::Gameplay::Triggers {

class EnemyActivator : public Engine::Component {
  ENGINE_REFLECTED(EnemyActivator);

 public:
  // An Enemy on the entering collider's own node is activated.
  void OnOverlapBegin(Engine::Collider* other) override;
};

}  // namespace Corvane::Gameplay::Triggers
