/*
 * Holds a colour as four floats and offers named colours, blending and multiplication, with each
 * operation returning a new value. The constructors and operators do not clamp, so scaling by more
 * than 1 can leave 0..1; only Lerp limits an input, its t.
 */
#pragma once
#include "engine/math/Scalar.h"

namespace Engine {

// A colour with float channels in 0..1.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Rgba() = default;
  constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Rgba White() { return {1, 1, 1, 1}; }
  static constexpr Rgba Black() { return {0, 0, 0, 1}; }
  static constexpr Rgba Clear() { return {0, 0, 0, 0}; }
  static constexpr Rgba Red() { return {1, 0, 0, 1}; }
  static constexpr Rgba Green() { return {0, 1, 0, 1}; }
  static constexpr Rgba Blue() { return {0, 0, 1, 1}; }
  static constexpr Rgba Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Rgba Magenta() { return {1, 0, 1, 1}; }
  static constexpr Rgba Cyan() { return {0, 1, 1, 1}; }
  static constexpr Rgba Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // From 8-bit channels, as written in "#RRGGBB" colour codes.
  static constexpr Rgba FromBytes(int r8, int g8, int b8, int a8 = 255) {
    // Dividing by 255 makes a full byte exactly 1, and 51 becomes 0.2. Out-of-range bytes are not
    // clamped.
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
  constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  static Rgba Lerp(const Rgba& x, const Rgba& y, float t) {
    t = Scalar::ClampUnit(t);
    // Alpha blends separately from the colour: White to Clear at 0.5 gives 0.5 in all four
    // channels, so it darkens as it fades.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr Rgba operator*(const Rgba& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace Engine
