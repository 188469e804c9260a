#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Key order: by time, keys whose time is not a number after all the others (so the order stays
// a strict weak one whatever the content holds).
bool Before(float a, float b) { return a < b || (!std::isnan(a) && std::isnan(b)); }
}  // namespace

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return Before(a.time, b.time); });
}

Curve Curve::Constant(float timeStart, float timeEnd, float value) {
  return Curve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero.
  float slope = timeEnd == timeStart ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
  return Curve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return Curve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

int Curve::AddKey(const CurveKey& key) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const CurveKey& k) { return Before(t, k.time); });
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // A time that is not a number reads as the start.
  if (std::isnan(t) || t <= keys_.front().time || keys_.size() == 1) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The segment's end key is searched among the second to the last key only, so whatever the
  // keys' times hold, both ends of the segment are keys of this curve.
  auto next = std::upper_bound(keys_.begin() + 1, keys_.end() - 1, t,
                               [](float v, const CurveKey& k) { return Before(v, k.time); });
  const CurveKey& k1 = *next;
  const CurveKey& k0 = *(next - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  if (!std::isfinite(dt)) return k0.value;  // a key time that is infinite or not a number
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace Engine
