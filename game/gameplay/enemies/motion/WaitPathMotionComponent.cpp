/*
 * Polls the play area each frame until the node's progress along z reaches the threshold, then
 * plays the path and stops polling. From then on the tween's update callback carries the work,
 * adding a growing z offset to the node's position.
 */
#include "game/gameplay/enemies/motion/WaitPathMotionComponent.h"

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/zone/IActiveGameZone.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(WaitPathMotionComponent) {
  type.Base<BasePathMotionComponent>();
  type.Field("waitPositionPercentOnScreen", &WaitPathMotionComponent::waitPositionPercentOnScreen_, Engine::NumberRange::Between(0, 1));
}

void WaitPathMotionComponent::OnCreate() { thisTransform_ = Node(); }

void WaitPathMotionComponent::OnUpdate() {
  if (!isWait_) return;
  Core::IServiceLocator* services = Core::ServiceLocator::Instance();
  if (services == nullptr) throw Engine::NullReferenceError("The waiting path found no service registry");
  // Looked up each frame: the play area of the level is replaced between levels.
  const IActiveGameZone* zone = services->GetService<IActiveGameZone>();
  if (zone == nullptr) return;  // the level is being torn down
  // With the default 0.5, a progress of 0.49 keeps waiting and 0.5 starts the path.
  if (zone->GetPercentOnGameZoneByZ(thisTransform_->Position()) >= waitPositionPercentOnScreen_) StartPath();
}

void WaitPathMotionComponent::StartPath() {
  // Cleared before the path check, so OnUpdate does not come back here even when a missing path
  // throws.
  isWait_ = false;
  drift_ = 0.0f;
  Engine::PathTweenComponent* path = pathTween_.Get();
  if (path == nullptr) throw Engine::NullReferenceError("The waiting path has no pathTween");
  Engine::Ref<WaitPathMotionComponent> self(this);
  path->GetTween().WhenUpdated([self] {
    WaitPathMotionComponent* motion = self.Get();
    if (motion == nullptr) return;
    Engine::SceneNode* node = motion->thisTransform_.Get();
    if (node == nullptr) return;
    // Half a second of updates brings drift_ to 0.2. The whole drift is added, not this frame's
    // share, so the tween must have written a fresh path position before this call.
    motion->drift_ += Engine::Time::DeltaTime() * DRIFT_SPEED;
    node->SetPosition(node->Position() + Engine::Vec3(0.0f, 0.0f, motion->drift_));
  });
  path->Play();
}

}  // namespace Corvane::Gameplay::Enemies
