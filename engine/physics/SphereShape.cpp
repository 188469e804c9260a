/*
 * Checks a sphere's radius and turns it, with the centre, from node space into world space.
 */
#include "engine/physics/SphereShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"

namespace Engine {

SphereShape::SphereShape(float radius, const Vec3& center) {
  SetRadius(radius);
  SetCenter(center);
}

void SphereShape::SetRadius(float radius) {
  // Negated so that NaN is refused too; the old radius then stays.
  if (!(radius >= 0.0f)) throw ArgumentOutOfRangeError("radius", "A sphere collider's radius cannot be negative.");
  radius_ = radius;
  ShapeChanged();
}

ColliderShape SphereShape::WorldShape() const {
  const SceneNode* node = Node();
  Vec3 s = node->WorldScale();
  // Mirrored axes count by size: scale (-3, 1, 2) makes a radius of 0.5 into 1.5.
  float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return ColliderShape::Sphere(node->TransformPoint(Center()), radius_ * scale);
}

}  // namespace Engine
