/*
 * Provides 3D vector arithmetic along with the angle, projection and stepping helpers built on it.
 * Dot, Cross and the two length methods are the base: Angle uses Dot, SignedAngle adds the sign
 * from Cross, and ClampLength goes through Normalized. The division operators do not check for
 * zero, so the helpers that divide test their divisor first.
 */
#pragma once
#include <cmath>

#include "engine/math/Scalar.h"

namespace Engine {

// A 3D float vector. World frame: y up, z forward, x right.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  // There is no bounds check: 0 is x, 1 is y, and any other index reads z.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float len = Length();
    // A vector no longer than EPSILON becomes Zero, so callers can test the result for zero to
    // find that there was no direction.
    return len > Scalar::EPSILON ? *this / len : Zero();
  }

  static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    // The order of the arguments sets the sign: Cross(Forward(), Right()) is Up(), and swapping
    // them gives Down().
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
  static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vec3 Min(const Vec3& a, const Vec3& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vec3 Max(const Vec3& a, const Vec3& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
  static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnbounded(a, b, Scalar::ClampUnit(t)); }
  static constexpr Vec3 LerpUnbounded(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
  static Vec3 StepTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    // Taking the whole remaining distance at once prevents overshoot, and the zero test keeps a
    // negative maxDelta from causing 0 / 0 when the points coincide.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
  }
  // The unsigned angle between two vectors in degrees.
  static float Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(a.SqrLength() * b.SqrLength());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos returns NaN,
    // hence the clamp.
    return std::acos(Scalar::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Scalar::RAD2DEG;
  }
  // The angle from a to b about axis, in degrees; positive turns a towards b clockwise seen from
  // above when axis is up (forward towards right).
  static float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float angle = Angle(a, b);
    // Parallel and opposite vectors have a zero cross product, so the sign stays positive and
    // opposite ones give 180, not -180.
    return Dot(axis, Cross(a, b)) < 0.0f ? -angle : angle;
  }
  static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    float sq = normal.SqrLength();
    if (sq < Scalar::EPSILON) return v;
    // Dividing by the squared length means the normal need not be unit length: (1, 2, 3) with
    // normal (0, 2, 0) loses (0, 2, 0) and leaves (1, 0, 3).
    return v - normal * (Dot(v, normal) / sq);
  }
  static Vec3 ClampLength(const Vec3& v, float maxLength) {
    float sq = v.SqrLength();
    // Comparing squares avoids a square root for vectors already short enough. Squaring drops the
    // sign of maxLength, so pass 0 or more.
    if (sq > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
  }
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

}  // namespace Engine
