#pragma once
// BulletsDestructor: a volume around the level that switches off bullets flying out of it. The
// bullet is only deactivated, which hands it back to its launcher's pool; it is never destroyed.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace Corvane::Gameplay::Triggers {

class BulletsDestructor : public Engine::Component {
  ENGINE_REFLECTED(BulletsDestructor);

 public:
  // Tells the BulletsManager the size of its box, by which launchers size their pools.
  void OnCreate() override;
  // A Bullet on the leaving collider's own node is deactivated.
  void OnOverlapEnd(Engine::Collider* other) override;
};

}  // namespace Corvane::Gameplay::Triggers
