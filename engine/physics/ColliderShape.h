#pragma once
// ColliderShape: a collider's geometry in world space, with the node's position, rotation and
// lossy scale already applied. Every query answer (bounds, closest points, ray hits, overlaps,
// trigger contacts) comes from these exact tests rather than from the physics library's
// margin-rounded shapes, so a sphere of radius 1 touches exactly at distance 1.
#include "engine/math/Box3.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Engine {

struct ColliderShape {
  enum class Kind { Sphere, Box, Capsule };

  Kind kind = Kind::Sphere;
  Vec3 center;                 // world centre
  Quat rotation;               // world rotation (boxes and capsules)
  Vec3 halfExtents;            // box: half the scaled size along its own axes
  float radius = 0.0f;         // sphere and capsule
  float halfSegment = 0.0f;    // capsule: half the distance between its two end-sphere centres
  int axis = 1;                // capsule: its own axis (0 x, 1 y, 2 z)

  static ColliderShape Sphere(const Vec3& center, float radius);
  static ColliderShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
  static ColliderShape Capsule(const Vec3& center, const Quat& rotation, int axis, float radius, float halfSegment);

  // Capsule end-sphere centres (both the centre for a sphere).
  Vec3 SegmentStart() const;
  Vec3 SegmentEnd() const;

  // The world axis-aligned box around the shape.
  Box3 Bounds() const;
  // The point of the shape nearest to p: p itself when p is inside or on the surface.
  Vec3 ClosestPoint(const Vec3& p) const;
  bool Contains(const Vec3& p) const;
  float SqrDistance(const Vec3& p) const;

  // Where a ray (unit direction) first enters the shape within maxDistance. A ray that starts
  // inside the shape does not hit it, so a shot fired from within a volume passes out of it.
  bool Raycast(const Vec3& origin, const Vec3& unitDirection, float maxDistance, float& distance, Vec3& normal) const;

  // True when the two shapes touch or overlap.
  static bool Overlap(const ColliderShape& a, const ColliderShape& b);
};

}  // namespace Engine
