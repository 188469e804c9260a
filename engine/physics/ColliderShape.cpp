/*
 * Computes bounds, nearest points, ray entries and overlaps for spheres, capsules and boxes in
 * world space. Spheres and capsules share one path, as a segment grown by a radius, with the
 * sphere's segment shrunk to a point. Box tests move points and rays into the box's own axes,
 * where the box is simply [-h, h], and rotate results back. Distances stay squared where possible,
 * and overlap tests compare them with squared radii. The functions keep no state between calls.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

// Any axis other than 0 or 2 means y, the same fallback BuildShape uses for the Bullet capsule.
Vec3 AxisOf(const Quat& rotation, int axis) {
  switch (axis) {
    case 0: return rotation * Vec3::Right();
    case 2: return rotation * Vec3::Forward();
    default: return rotation * Vec3::Up();
  }
}

// Ericson, "Real-Time Collision Detection" 5.1.9: the squared distance between segments p1-q1
// and p2-q2; either may be a single point.
float SqrDistanceSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
  constexpr float EPS = 1e-12f;
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Vec3::Dot(d1, d1), e = Vec3::Dot(d2, d2), f = Vec3::Dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= EPS && e <= EPS) return (p1 - p2).SqrLength();
  if (a <= EPS) {
    // The first segment is a point here, so s stays 0 and only the second is searched.
    t = Scalar::Clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Vec3::Dot(d1, r);
    if (e <= EPS) {
      s = Scalar::Clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Vec3::Dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments make denom vanish and have no single closest pair. Any s will do to
      // start with, so 0 is taken and the steps below correct it.
      s = denom > EPS ? Scalar::Clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // The best t for this s lies off the second segment, so t is pinned to the nearer end and s
      // is solved again for that end point. Clamping t alone would leave s matched to a point
      // outside the segment.
      if (t < 0.0f) {
        t = 0.0f;
        s = Scalar::Clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Scalar::Clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).SqrLength();
}

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  Vec3 ab = b - a;
  float len2 = ab.SqrLength();
  // A sphere's two ends coincide, so this also keeps the division below from being by zero.
  if (len2 <= 1e-12f) return a;
  float t = Scalar::Clamp(Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// The squared distance from the segment p0 + t d (t in 0..1) to the box [-h, h]. Along the
// segment the distance is a convex piecewise quadratic whose pieces change where the segment
// crosses a face plane, so the minimum of each piece gives the exact answer.
float SqrDistanceSegmentAabb(const Vec3& p0, const Vec3& d, const Vec3& h) {
  // Room for both ends plus at most two plane crossings on each of three axes: 2 + 3 * 2 = 8.
  std::array<float, 8> cuts{};
  int n = 0;
  cuts[n++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // A segment that hardly moves along this axis crosses neither of its planes, and dividing by
    // d[i] would blow up.
    if (std::fabs(d[i]) < 1e-12f) continue;
    for (float plane : {-h[i], h[i]}) {
      float t = (plane - p0[i]) / d[i];
      if (t > 0.0f && t < 1.0f) cuts[n++] = t;
    }
  }
  cuts[n++] = 1.0f;
  // At most eight values: a plain insertion sort.
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
  float best = INFINITY;
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = cuts[k], t1 = cuts[k + 1];
    // No face plane is crossed within a piece, so which side its midpoint lies on holds for the
    // whole piece.
    float mid = 0.5f * (t0 + t1);
    // On this piece each axis is either inside its slab or clamped to one face.
    float qa = 0.0f, qb = 0.0f;
    std::array<float, 3> target{};
    std::array<bool, 3> clamped{};
    for (int i = 0; i < 3; ++i) {
      float x = p0[i] + d[i] * mid;
      if (x < -h[i]) {
        clamped[i] = true;
        target[i] = -h[i];
      } else if (x > h[i]) {
        clamped[i] = true;
        target[i] = h[i];
      }
      if (clamped[i]) {
        qa += d[i] * d[i];
        qb += d[i] * (p0[i] - target[i]);
      }
    }
    // The squared distance is qa t^2 + 2 qb t + a constant, lowest at -qb / qa. With h = 1, p0.x =
    // -3 and d.x = 4 alone, the first piece runs from 0 to 0.5 with qa = 16 and qb = -8, giving t
    // = 0.5 and distance 0. If qa is about zero the distance is constant over the piece, so t0
    // serves.
    float t = qa > 1e-12f ? Scalar::Clamp(-qb / qa, t0, t1) : t0;
    float dist = 0.0f;
    for (int i = 0; i < 3; ++i) {
      if (!clamped[i]) continue;
      float x = p0[i] + d[i] * t - target[i];
      dist += x * x;
    }
    best = std::min(best, dist);
  }
  return best;
}

// Box-local coordinates of a world point.
Vec3 ToLocal(const ColliderShape& box, const Vec3& p) { return box.rotation.Inverse() * (p - box.center); }

// Ericson 4.4.1: separating-axis test of two oriented boxes.
bool OverlapBoxBox(const ColliderShape& a, const ColliderShape& b) {
  constexpr float EPS = 1e-6f;  // keeps near-parallel edge axes from producing a false gap
  std::array<Vec3, 3> au{AxisOf(a.rotation, 0), AxisOf(a.rotation, 1), AxisOf(a.rotation, 2)};
  std::array<Vec3, 3> bu{AxisOf(b.rotation, 0), AxisOf(b.rotation, 1), AxisOf(b.rotation, 2)};
  // R holds b's axes expressed in a's frame, so each later projection needs only products of its
  // entries.
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vec3::Dot(au[i], bu[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + EPS;
    }
  Vec3 d = b.center - a.center;
  float t[3] = {Vec3::Dot(d, au[0]), Vec3::Dot(d, au[1]), Vec3::Dot(d, au[2])};
  const Vec3& ea = a.halfExtents;
  const Vec3& eb = b.halfExtents;
  // Face axes of a: a gap exists when the centre offset exceeds a's half size plus b's projected
  // half size.
  for (int i = 0; i < 3; ++i) {
    float rb = eb.x * AbsR[i][0] + eb.y * AbsR[i][1] + eb.z * AbsR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  // The same test on b's face axes, with the offset projected onto them through R.
  for (int j = 0; j < 3; ++j) {
    float ra = ea.x * AbsR[0][j] + ea.y * AbsR[1][j] + ea.z * AbsR[2][j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
  }
  // The cross products of an edge of each box give nine more axes, needed because two boxes can be
  // apart edge to edge with no face axis showing the gap. The axes are not normalized, which is
  // harmless as both sides of the comparison scale alike.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// A sphere and a capsule are both "round": a segment (a point for the sphere) grown by a radius.
bool IsRound(const ColliderShape& s) { return s.kind != ColliderShape::Kind::Box; }

// Needs a unit d, since the quadratic is solved as t^2 + 2bt + cc = 0. From 3 units away, heading
// straight at a sphere of radius 1: b = -3, cc = 8, disc = 1, so t = 2.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
  Vec3 m = o - c;
  float b = Vec3::Dot(m, d);
  float cc = m.SqrLength() - r * r;
  // The origin is outside and the ray is heading away from the centre.
  if (cc > 0.0f && b > 0.0f) return false;
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // The nearer root is the entry point. From strictly inside the sphere it is negative and is
  // refused, but t has been written by then, so callers must check the result before using it.
  t = -b - std::sqrt(disc);
  return t >= 0.0f;
}

}  // namespace

// Each factory leaves the fields its kind does not use at their defaults, so SameDimensions can
// compare every dimension without looking at the kind first.
ColliderShape ColliderShape::Sphere(const Vec3& center, float radius) {
  ColliderShape s;
  s.kind = Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

ColliderShape ColliderShape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
  ColliderShape s;
  s.kind = Kind::Box;
  s.center = center;
  s.rotation = rotation;
  s.halfExtents = halfExtents;
  return s;
}

// halfSegment excludes the round ends: with radius 0.5 and halfSegment 1, the capsule is 3 long
// from tip to tip.
ColliderShape ColliderShape::Capsule(const Vec3& center, const Quat& rotation, int axis, float radius,
                                     float halfSegment) {
  ColliderShape s;
  s.kind = Kind::Capsule;
  s.center = center;
  s.rotation = rotation;
  s.axis = axis;
  s.radius = radius;
  s.halfSegment = halfSegment;
  return s;
}

Vec3 ColliderShape::SegmentStart() const {
  if (kind != Kind::Capsule) return center;
  return center - AxisOf(rotation, axis) * halfSegment;
}

Vec3 ColliderShape::SegmentEnd() const {
  if (kind != Kind::Capsule) return center;
  return center + AxisOf(rotation, axis) * halfSegment;
}

Box3 ColliderShape::Bounds() const {
  switch (kind) {
    // The diameter is passed here, while the box case below fills extents with half sizes.
    case Kind::Sphere: return Box3(center, Vec3(radius, radius, radius) * 2.0f);
    case Kind::Capsule: {
      Vec3 a = SegmentStart(), b = SegmentEnd();
      Vec3 r(radius, radius, radius);
      return Box3::FromMinMax(Vec3::Min(a, b) - r, Vec3::Max(a, b) + r);
    }
    case Kind::Box: break;
  }
  Vec3 ax = AxisOf(rotation, 0), ay = AxisOf(rotation, 1), az = AxisOf(rotation, 2);
  const Vec3& h = halfExtents;
  // Each world axis adds up the absolute reach of the three box axes. A cube of half size 1 turned
  // 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and z.
  Vec3 e{std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
         std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
         std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
  Box3 box;
  box.center = center;
  box.extents = e;
  return box;
}

Vec3 ColliderShape::ClosestPoint(const Vec3& p) const {
  if (kind == Kind::Box) {
    Vec3 local = ToLocal(*this, p);
    const Vec3& h = halfExtents;
    Vec3 clamped{Scalar::Clamp(local.x, -h.x, h.x), Scalar::Clamp(local.y, -h.y, h.y), Scalar::Clamp(local.z, -h.z, h.z)};
    // Returning p itself, not a point rotated to local space and back, keeps rounding out of the
    // result; Contains relies on that.
    if (clamped == local) return p;
    return center + rotation * clamped;
  }
  Vec3 q = ClosestOnSegment(SegmentStart(), SegmentEnd(), p);
  Vec3 d = p - q;
  float len2 = d.SqrLength();
  // This also covers p lying on the segment itself, where the division below would be by zero.
  if (len2 <= radius * radius) return p;
  return q + d * (radius / std::sqrt(len2));
}

// The exact comparison works because ClosestPoint hands back an inside or surface point unchanged.
bool ColliderShape::Contains(const Vec3& p) const { return ClosestPoint(p) == p; }

float ColliderShape::SqrDistance(const Vec3& p) const {
  if (kind == Kind::Box) return (ClosestPoint(p) - p).SqrLength();
  // The radius must come off the plain distance before squaring: a point 5 from the centre of a
  // sphere of radius 2 gives 3 * 3 = 9, not 25 - 4 = 21.
  float d = std::sqrt((p - ClosestOnSegment(SegmentStart(), SegmentEnd(), p)).SqrLength()) - radius;
  return d > 0.0f ? d * d : 0.0f;
}

bool ColliderShape::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
                            Vec3& normal) const {
  // Written as a negation so that a NaN distance is refused along with negative ones.
  if (!(maxDistance >= 0.0f)) return false;
  if (kind == Kind::Box) {
    Vec3 o = ToLocal(*this, origin);
    Vec3 d = rotation.Inverse() * dir;
    const Vec3& h = halfExtents;
    if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;
    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
      // A ray parallel to this pair of faces either misses the box outright or is never limited by
      // them.
      if (std::fabs(d[i]) < 1e-12f) {
        if (o[i] < -h[i] || o[i] > h[i]) return false;
        continue;
      }
      float inv = 1.0f / d[i];
      float t0 = (-h[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
      float sign = -1.0f;  // entering through the low face
      if (t0 > t1) {
        std::swap(t0, t1);
        sign = 1.0f;
      }
      // The ray is inside the box only once it has entered all three slabs, so the latest entry
      // counts and its axis gives the normal. With h = 1, starting at x = -4 and heading along +x,
      // t0 = 3 and t1 = 5: the hit is at 3 with normal -x.
      if (t0 > tEnter) {
        tEnter = t0;
        enterAxis = i;
        enterSign = sign;
      }
      tExit = std::min(tExit, t1);
      if (tEnter > tExit) return false;
    }
    // enterAxis is still -1 when the direction is near zero on all axes; a negative tEnter means
    // the box is behind the origin.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    distance = tEnter;
    Vec3 n;
    n[enterAxis] = enterSign;
    normal = rotation * n;
    return true;
  }

  Vec3 a = SegmentStart(), b = SegmentEnd();
  if ((origin - ClosestOnSegment(a, b, origin)).SqrLength() <= radius * radius) return false;
  float best = INFINITY;
  Vec3 bestNormal;
  float t;
  // The end spheres and the side are tried separately and the nearest entry is kept. An entry on
  // the buried half of an end sphere loses to the earlier one where the ray came into the capsule.
  if (RaySphere(origin, dir, a, radius, t) && t < best) {
    best = t;
    bestNormal = (origin + dir * t - a) / radius;
  }
  if (kind == Kind::Capsule && halfSegment > 0.0f) {
    if (RaySphere(origin, dir, b, radius, t) && t < best) {
      best = t;
      bestNormal = (origin + dir * t - b) / radius;
    }
    // The cylinder between the end spheres.
    Vec3 u = (b - a).Normalized();
    float len = 2.0f * halfSegment;
    Vec3 m = origin - a;
    // Removing the parts along the axis turns the endless cylinder into a circle in a plane,
    // leaving a quadratic in t.
    Vec3 dPerp = dir - u * Vec3::Dot(dir, u);
    Vec3 mPerp = m - u * Vec3::Dot(m, u);
    float qa = dPerp.SqrLength();
    // A ray parallel to the axis can enter only through an end sphere, and qa would be a zero
    // divisor.
    if (qa > 1e-12f) {
      float qb = Vec3::Dot(mPerp, dPerp);
      float qc = mPerp.SqrLength() - radius * radius;
      float disc = qb * qb - qa * qc;
      if (disc >= 0.0f) {
        t = (-qb - std::sqrt(disc)) / qa;
        float s = Vec3::Dot(m + dir * t, u);
        // s is how far along the axis the hit lies; beyond 0 to len the cylinder is not part of
        // the capsule and the end spheres decide.
        if (t >= 0.0f && s >= 0.0f && s <= len && t < best) {
          best = t;
          Vec3 hit = origin + dir * t;
          bestNormal = (hit - (a + u * s)) / radius;
        }
      }
    }
  }
  if (best > maxDistance) return false;
  distance = best;
  normal = bestNormal.Normalized();
  return true;
}

bool ColliderShape::Overlap(const ColliderShape& a, const ColliderShape& b) {
  if (IsRound(a) && IsRound(b)) {
    float r = a.radius + b.radius;
    // Touching counts as overlap: radii 1 and 2 with centres 3 apart compare 9 <= 9.
    if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) return (a.center - b.center).SqrLength() <= r * r;
    return SqrDistanceSegmentSegment(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd()) <= r * r;
  }
  if (!IsRound(a) && !IsRound(b)) return OverlapBoxBox(a, b);
  const ColliderShape& round = IsRound(a) ? a : b;
  const ColliderShape& box = IsRound(a) ? b : a;
  float r2 = round.radius * round.radius;
  if (round.kind == Kind::Sphere) return (box.ClosestPoint(round.center) - round.center).SqrLength() <= r2;
  // Rotating and shifting both ends into the box's frame keeps distances unchanged, so the radius
  // needs no conversion.
  Vec3 p0 = ToLocal(box, round.SegmentStart());
  Vec3 p1 = ToLocal(box, round.SegmentEnd());
  return SqrDistanceSegmentAabb(p0, p1 - p0, box.halfExtents) <= r2;
}

}  // namespace Engine
