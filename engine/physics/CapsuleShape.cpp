/*
 * Checks and stores a capsule's dimensions and computes its world-space shape from the node's
 * transform. Each setter reports through ShapeChanged, and the constructor uses the setters so its
 * arguments get the same checks.
 */
#include "engine/physics/CapsuleShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"

namespace Engine {

CapsuleShape::CapsuleShape(float radius, float height, CapsuleDirection direction, const Vec3& center) {
  SetRadius(radius);
  SetHeight(height);
  SetDirection(direction);
  SetCenter(center);
}

void CapsuleShape::SetRadius(float radius) {
  if (!(radius >= 0.0f)) throw ArgumentOutOfRangeError("radius", "A capsule collider's radius cannot be negative.");
  radius_ = radius;
  ShapeChanged();
}

void CapsuleShape::SetHeight(float height) {
  if (!(height >= 0.0f)) throw ArgumentOutOfRangeError("height", "A capsule collider's height cannot be negative.");
  height_ = height;
  ShapeChanged();
}

void CapsuleShape::SetDirection(CapsuleDirection direction) {
  int axis = static_cast<int>(direction);
  // A cast can put any integer in the enum, and WorldShape uses it as an axis index.
  if (axis < 0 || axis > 2) throw ArgumentOutOfRangeError("direction", "A capsule's direction is its X, Y or Z axis.");
  direction_ = direction;
  ShapeChanged();
}

ColliderShape CapsuleShape::WorldShape() const {
  const SceneNode* node = Node();
  Vec3 s = node->WorldScale();
  int axis = static_cast<int>(direction_);
  float along = std::fabs(s[axis]);
  float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
  float radius = radius_ * across;
  // The segment excludes the round ends. Radius 0.5, height 2 along Y at scale (1, 2, 3) gives
  // radius 1.5 and half segment 0.5.
  float halfSegment = std::max(0.0f, height_ * along * 0.5f - radius);
  return ColliderShape::Capsule(node->TransformPoint(Center()), node->Rotation(), axis, radius, halfSegment);
}

}  // namespace Engine
