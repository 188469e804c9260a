#pragma once
#include <vector>

namespace Engine {

// A key of a Curve: its time, value and the slopes entering and leaving it.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  constexpr bool operator==(const CurveKey&) const = default;
};

// A keyframed float curve. Between two keys it is a cubic Hermite spline built from the keys'
// values and tangents; before the first key and after the last it holds their values. A key
// with an infinite tangent holds its value until the next key (a step).
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);

  static Curve Constant(float timeStart, float timeEnd, float value);
  static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Smooth start and end (zero tangents).
  static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float t) const;

  const std::vector<CurveKey>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }
  bool Empty() const { return keys_.empty(); }
  // First and last keys; an empty curve answers a zero key.
  CurveKey FirstKey() const { return keys_.empty() ? CurveKey{} : keys_.front(); }
  CurveKey LastKey() const { return keys_.empty() ? CurveKey{} : keys_.back(); }
  // Inserts a key, keeping keys ordered by time; returns its index.
  int AddKey(const CurveKey& key);

  bool operator==(const Curve&) const = default;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace Engine
