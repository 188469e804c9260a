#pragma once
// DirectMotionComponent: the plain walker. From its first physics step it walks straight along
// the forward axis its node had before its first frame, at `speed` units per second — whether or
// not anything started it, and on after death until the node goes. Turning the node later does
// not change the walk, and the walk owns the position: anything else moving the node is undone
// on the next step.
#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Vec3.h"
#include "game/gameplay/enemies/motion/EnemyMotionControllerBase.h"

namespace Corvane::Gameplay::Enemies {

class DirectMotionComponent : public EnemyMotionControllerBase {
  ENGINE_REFLECTED(DirectMotionComponent);

 public:
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  const Engine::Vec3& Forward() const { return forward_; }

  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  float speed_ = 0.5f;
  Engine::Ref<Engine::SceneNode> thisTransform_;
  Engine::Vec3 forward_;
  Engine::Vec3 currentPosition_;
};

}  // namespace Corvane::Gameplay::Enemies
