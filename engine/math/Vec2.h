/*
 * Provides the arithmetic, length and interpolation for pairs of floats. Values are passed and
 * returned by copy, and only the compound assignments change their object. Division by a scalar is
 * unchecked, so Normalized and StepTowards test the length before they divide by it.
 */
#pragma once
#include <cmath>

#include "engine/math/Scalar.h"

namespace Engine {

// A 2D float vector (screen points, UI sizes, the joystick's drag).
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vec2 One() { return {1.0f, 1.0f}; }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float len = Length();
    // Lengths up to EPSILON give Zero, since dividing by them would yield huge or undefined
    // components.
    return len > Scalar::EPSILON ? *this / len : Zero();
  }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Scalar::ClampUnit(t); return a + (b - a) * t; }
  static Vec2 StepTowards(Vec2 current, Vec2 target, float maxDelta) {
    Vec2 d = target - current;
    float len = d.Length();
    // Landing on target avoids overshoot. The zero test matters when maxDelta is negative, where
    // equal points would otherwise divide 0 by 0. From (0, 0) to (3, 4) with maxDelta 2, the
    // result is (1.2, 1.6).
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
  }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace Engine
