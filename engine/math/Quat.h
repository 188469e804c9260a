#pragma once
#include "engine/math/Vec3.h"

namespace Engine {

// A rotation quaternion (x, y, z, w). Rotations follow the world frame: a positive angle about
// up turns forward towards right. Euler angles are degrees applied about z, then x, then y.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat AroundAxis(float degrees, const Vec3& axis);
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Turns forward onto `forward` while keeping `up` as close to upward as possible.
  static Quat Facing(const Vec3& forward, const Vec3& up = Vec3::Up());
  // The shortest-arc rotation that turns `from` onto `to`.
  static Quat RotationBetween(const Vec3& from, const Vec3& to);
  // Normalised linear interpolation (t clamped to 0..1), along the shorter way round.
  static Quat Lerp(const Quat& a, const Quat& b, float t);
  // Spherical interpolation (t clamped to 0..1), along the shorter way round.
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat TurnTowards(const Quat& from, const Quat& to, float maxDegrees);
  static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // The angle in degrees between two rotations.
  static float Angle(const Quat& a, const Quat& b);

  // Euler angles in degrees, each in [0, 360), such that Euler(result) gives this rotation.
  Vec3 EulerAngles() const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;

  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(const Vec3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
  }
  constexpr bool operator==(const Quat&) const = default;
};

}  // namespace Engine
