/*
 * Holds a reference to an authored path tween, reports its duration, and fills the reference from
 * the node or its children when content leaves it empty.
 */
#include "game/gameplay/enemies/motion/BasePathMotionComponent.h"

#include <typeinfo>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "game/gameplay/enemies/ReferenceLog.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(BasePathMotionComponent) { type.Field("pathTween", &BasePathMotionComponent::pathTween_); }

float BasePathMotionComponent::MaxSpeed() const {
  if (!pathTween_) throw Engine::NullReferenceError("The path motion has no pathTween");
  return pathTween_->Duration();
}

void BasePathMotionComponent::OnCheckContent() {
  // A path already set is kept. If the search finds nothing the reference stays empty, and
  // MaxSpeed throws.
  if (pathTween_) return;
  auto* found = GetComponentInChildren<Engine::PathTweenComponent>(true);
  if (found == nullptr) return;
  pathTween_ = found;
  ReferenceLog::Filled(ReferenceLog::SETTED_FORMAT, Engine::DemangleTypeName(typeid(*this).name()), Node());
}

}  // namespace Corvane::Gameplay::Enemies
