#pragma once
// Scalar helpers shared by the vector types and the game.
#include <algorithm>
#include <cmath>

namespace Engine::Scalar {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;
inline constexpr float EPSILON = 1e-6f;

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float ClampUnit(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// Lerp clamps t to 0..1; LerpUnbounded extrapolates.
inline float Lerp(float a, float b, float t) { return a + (b - a) * ClampUnit(t); }
inline float LerpUnbounded(float a, float b, float t) { return a + (b - a) * t; }
inline float LerpFraction(float a, float b, float v) { return a == b ? 0.0f : ClampUnit((v - a) / (b - a)); }

inline float StepTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Wraps t into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// The signed shortest difference between two angles in degrees, in (-180, 180].
inline float AngleDifference(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

inline bool NearlyEqual(float a, float b, float tolerance = 1e-5f) {
  return std::fabs(a - b) <= tolerance * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace Engine::Scalar
