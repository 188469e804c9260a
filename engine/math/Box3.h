#pragma once
#include "engine/math/Vec3.h"

namespace Engine {

// An axis-aligned box given by its centre and extents (half sizes).
struct Box3 {
  Vec3 center;
  Vec3 extents;

  constexpr Box3() = default;
  constexpr Box3(const Vec3& center_, const Vec3& size) : center(center_), extents(size * 0.5f) {}
  static Box3 FromMinMax(const Vec3& min, const Vec3& max) {
    Box3 b;
    b.SetMinMax(min, max);
    return b;
  }

  constexpr Vec3 Size() const { return extents * 2.0f; }
  void SetSize(const Vec3& size) { extents = size * 0.5f; }
  constexpr Vec3 Min() const { return center - extents; }
  constexpr Vec3 Max() const { return center + extents; }
  void SetMinMax(const Vec3& min, const Vec3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  bool Contains(const Vec3& p) const {
    Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool Intersects(const Box3& o) const {
    Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  // The point of the box nearest to p (p itself when inside).
  Vec3 ClosestPoint(const Vec3& p) const {
    Vec3 lo = Min(), hi = Max();
    return {Scalar::Clamp(p.x, lo.x, hi.x), Scalar::Clamp(p.y, lo.y, hi.y), Scalar::Clamp(p.z, lo.z, hi.z)};
  }
  // Grows the box to hold p.
  void Encapsulate(const Vec3& p) { SetMinMax(Vec3::Min(Min(), p), Vec3::Max(Max(), p)); }
  void Encapsulate(const Box3& b) {
    Encapsulate(b.Min());
    Encapsulate(b.Max());
  }
  constexpr bool operator==(const Box3&) const = default;
};

}  // namespace Engine
