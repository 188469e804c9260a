#pragma once
// BasePathMotionComponent: the base of enemies that run a path authored on their node (a
// PathTweenComponent with its own points, duration, easing and loops). Subclasses decide when
// the path starts.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/PathTweenComponent.h"

namespace Corvane::Gameplay::Enemies {

class BasePathMotionComponent : public Engine::Component {
  ENGINE_REFLECTED(BasePathMotionComponent);

 public:
  // The path's duration in seconds; the walk animation divides measured speeds by it.
  float MaxSpeed() const;

  Engine::PathTweenComponent* PathTween() const { return pathTween_.Get(); }
  void SetPathTween(Engine::PathTweenComponent* path) { pathTween_ = path; }

  // Fills pathTween from the node or its children when empty, and logs it.
  void OnCheckContent() override;

 protected:
  Engine::Ref<Engine::PathTweenComponent> pathTween_;
};

}  // namespace Corvane::Gameplay::Enemies
