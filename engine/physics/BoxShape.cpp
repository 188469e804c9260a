/*
 * Checks and stores a box's size and turns it into a world-space shape from its node's transform.
 */
#include "engine/physics/BoxShape.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"

namespace Engine {

BoxShape::BoxShape(const Vec3& size, const Vec3& center) {
  SetSize(size);
  SetCenter(center);
}

void BoxShape::SetSize(const Vec3& size) {
  if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f))
    throw ArgumentOutOfRangeError("size", "A box collider's size cannot be negative.");
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxShape::WorldShape() const {
  const SceneNode* node = Node();
  Vec3 s = node->WorldScale();
  // Half lengths are wanted, and mirrored scales must not make them negative: size 2 at scale -3
  // gives 3.
  Vec3 half{std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f};
  return ColliderShape::Box(node->TransformPoint(Center()), node->Rotation(), half);
}

}  // namespace Engine
