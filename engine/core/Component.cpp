/*
 * Passes a component's enabling and routine calls on to the world of its node. Without a node,
 * enabling only stores the flag and the stop calls do nothing, while StartRoutine throws.
 */
#include "engine/core/Component.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"

namespace Engine {

World* Component::GetWorld() const { return node_ ? node_->GetWorld() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (node_ != nullptr) node_->GetWorld()->RefreshComponentState(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The component's own enabled flag is not tested: a disabled component on an active node can
  // still start a routine.
  if (destroyed_ || node_ == nullptr || !node_->IsActiveInTree()) {
    throw InvalidOperationError("Routine couldn't be started because the node '" + Log::PathOf(node_) +
                                "' is inactive");
  }
  return node_->GetWorld()->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
  if (node_ != nullptr) node_->GetWorld()->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (node_ != nullptr) node_->GetWorld()->Routines().StopAllOf(this);
}

}  // namespace Engine
