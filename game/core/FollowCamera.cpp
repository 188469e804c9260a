/*
 * Moves the camera after each frame's updates, from an offset that SetTarget or KeepInView
 * measured beforehand. Both write the same target and offset, so the later call replaces the
 * earlier one, and keepInView_ picks the formula. SetupPosition has to come before SetTarget,
 * which jumps to that position.
 */
#include "game/core/FollowCamera.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"

namespace Corvane::Core {

ENGINE_REFLECT(FollowCamera) {
  type.Field("horizontalFollowFactor", &FollowCamera::horizontalFollowFactor_, Engine::NumberRange::Between(0, 1));
  type.Field("mainCamera", &FollowCamera::mainCamera_);
}

void FollowCamera::OnCreate() { thisTransform_ = Node(); }

void FollowCamera::SetTarget(Engine::SceneNode* target) {
  if (target == nullptr) throw Engine::ArgumentError("The follow camera needs a target to follow");
  Engine::SceneNode* self = Node();
  self->SetPosition(startPosition_);
  targetOffset_ = self->Position() - target->Position();
  targetTransform_ = target;
  isFollow_ = true;
  keepInView_ = false;
}

void FollowCamera::KeepInView(Engine::SceneNode* target) {
  if (target == nullptr) throw Engine::ArgumentError("The follow camera needs a target to keep in view");
  targetOffset_ = Node()->Position() - target->Position();
  targetTransform_ = target;
  isFollow_ = true;
  keepInView_ = true;
}

void FollowCamera::OnAfterUpdate() {
  Engine::SceneNode* target = targetTransform_.Get();
  if (target == nullptr || !isFollow_) return;
  const Engine::Vec3 t = target->Position();
  if (keepInView_) {
    Node()->SetPosition({t.x + targetOffset_.x, Node()->Position().y, t.z + targetOffset_.z});
    return;
  }
  // At factor 1 the z terms reduce to t.z plus the offset. At 0.5, with the start at z 0 and an
  // offset of -10, a target at z 20 gives 0 and one at 30 gives 5.
  Node()->SetPosition({t.x + targetOffset_.x, t.y + targetOffset_.y,
                       targetOffset_.z + startPosition_.z + (t.z - startPosition_.z) * horizontalFollowFactor_});
}

}  // namespace Corvane::Core
