/*
 * Keeps colour keys sorted by time so that Evaluate can binary-search the pair around t.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace Engine {

Gradient::Gradient(const Rgba& start, const Rgba& end) : keys_{{0.0f, start}, {1.0f, end}} {}

Gradient::Gradient(std::vector<GradientKey> keys) { SetKeys(std::move(keys)); }

void Gradient::SetKeys(std::vector<GradientKey> keys) {
  keys_ = std::move(keys);
  // Stable, so keys sharing a time keep their given order, which makes a hard step between their
  // colours.
  std::stable_sort(keys_.begin(), keys_.end(), [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Rgba Gradient::Evaluate(float t) const {
  if (keys_.empty()) return Rgba::White();
  if (t <= keys_.front().time) return keys_.front().color;
  if (t >= keys_.back().time) return keys_.back().color;
  // The checks above leave t strictly between the end keys, so next always has a predecessor. Keys
  // at 0, 0.5 and 1 with t = 0.75 blend the last two by 0.25 / 0.5 = 0.5.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const GradientKey& k) { return v < k.time; });
  const GradientKey& k1 = *next;
  const GradientKey& k0 = *(next - 1);
  float span = k1.time - k0.time;
  return span <= 0.0f ? k1.color : Rgba::Lerp(k0.color, k1.color, (t - k0.time) / span);
}

}  // namespace Engine
