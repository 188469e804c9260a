#pragma once
// A half-line in world space: where a screen point looks into the scene (camera picking, the
// joystick's ground ray). The direction is unit length when it comes from a camera.
#include "engine/math/Vec3.h"

namespace Engine {

struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::Forward();

  constexpr Ray() = default;
  constexpr Ray(const Vec3& origin_, const Vec3& direction_) : origin(origin_), direction(direction_) {}

  // The point `distance` along the ray.
  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
