#pragma once
// A colour ramp over 0..1: keys of colour at times, blended linearly between them and held
// beyond the first and last. Trails and particle colour-over-lifetime use it; two keys (a start
// and an end colour) cover almost every effect.
#include <vector>

#include "engine/math/Rgba.h"

namespace Engine {

struct GradientKey {
  float time = 0.0f;
  Rgba color = Rgba::White();
  constexpr bool operator==(const GradientKey&) const = default;
};

class Gradient {
 public:
  // Plain white: multiplying by it changes nothing.
  Gradient() = default;
  Gradient(const Rgba& start, const Rgba& end);
  explicit Gradient(std::vector<GradientKey> keys);

  Rgba Evaluate(float t) const;

  const std::vector<GradientKey>& Keys() const { return keys_; }
  // Replaces the keys, kept ordered by time.
  void SetKeys(std::vector<GradientKey> keys);

  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientKey> keys_;
};

}  // namespace Engine
