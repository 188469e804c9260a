#pragma once
// What a ray cast found. The collider pointer is valid for the call that returned the hit; keep
// a Ref<Collider> to hold on to it longer.
#include "engine/math/Vec3.h"

namespace Engine {

class Collider;

struct RayHit {
  Collider* collider = nullptr;
  Vec3 point;            // where the ray enters the collider
  Vec3 normal;           // the surface normal there, unit length
  float distance = 0.0f; // from the ray's origin to `point`
};

}  // namespace Engine
