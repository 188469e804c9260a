/*
 * Aligns its node with the camera's rotation after the update step, so widgets sharing a camera
 * and facing setting stay parallel.
 */
#include "game/ui/indicators/Billboard.h"

#include "engine/core/SceneNode.h"

namespace Corvane::Core {

ENGINE_REFLECT(Billboard) {
  type.Field("referenceCamera", &Billboard::referenceCamera_);
  type.Field("reverseFace", &Billboard::reverseFace_);
}

void Billboard::OnEnable() {
  if (!referenceCamera_) referenceCamera_ = Engine::Camera::Main();
}

void Billboard::OnAfterUpdate() {
  Engine::Camera* camera = referenceCamera_.Get();
  if (camera == nullptr) return;
  const Engine::Quat r = camera->Node()->Rotation();
  const Engine::Vec3 p = Node()->Position();
  const Engine::Vec3 v = reverseFace_ ? Engine::Vec3::Forward() : Engine::Vec3::Back();
  // The target lies one unit from the node along the camera's axis, so the camera's position plays
  // no part.
  Node()->LookAt(p + r * v, r * Engine::Vec3::Up());
}

}  // namespace Corvane::Core
