#pragma once
// EnemyMotionControllerBase: a motion an EnemiesActivator volume can start when the character
// reaches it. The base only records that the start came; motions that need the signal to begin
// moving (waypoints) override StartMotion.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace Corvane::Gameplay::Enemies {

class EnemyMotionControllerBase : public Engine::Component {
  ENGINE_REFLECTED(EnemyMotionControllerBase);

 public:
  virtual void StartMotion() { motionStarted_ = true; }
  bool MotionStarted() const { return motionStarted_; }

 protected:
  bool motionStarted_ = false;
};

}  // namespace Corvane::Gameplay::Enemies
