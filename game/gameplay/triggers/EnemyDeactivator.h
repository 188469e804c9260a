#pragma once
// EnemyDeactivator: a volume that switches off enemies on their way out of it. An enemy inside
// is left alone while the low corner of its box is still within the volume's box; once that
// corner has passed out (the enemy is leaving over the volume's low side), it is deactivated on
// every physics step it still touches the volume.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace Corvane::Gameplay::Triggers {

class EnemyDeactivator : public Engine::Component {
  ENGINE_REFLECTED(EnemyDeactivator);

 public:
  Engine::Collider* VolumeCollider() const { return collider_.Get(); }
  void SetCollider(Engine::Collider* collider) { collider_ = collider; }

  void OnOverlapStay(Engine::Collider* other) override;

 private:
  // The volume's own trigger, whose world box the enemy's low corner is tested against.
  Engine::Ref<Engine::Collider> collider_;
};

}  // namespace Corvane::Gameplay::Triggers
