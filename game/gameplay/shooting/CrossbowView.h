#pragma once
// CrossbowView: the root component of a crossbow model; its muzzle is where the hand's bullets
// leave from.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"

namespace Corvane::Gameplay::Shooting {

class CrossbowView : public Engine::Component {
  ENGINE_REFLECTED(CrossbowView);

 public:
  Engine::SceneNode* LaunchTransform() const { return launchTransform_.Get(); }
  void SetLaunchTransform(Engine::SceneNode* node) { launchTransform_ = node; }

 private:
  Engine::Ref<Engine::SceneNode> launchTransform_;
};

}  // namespace Corvane::Gameplay::Shooting
