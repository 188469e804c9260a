#pragma once
// ValueTweenRecord<T>: a tween of any float, Vec3 or Rgba reached through a getter and a setter
// (UI graphic colours, material values, fields of the game's own objects).
#include <functional>

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenRecord.h"

namespace Engine {

namespace TweenValues {
inline float Add(float a, float b) { return a + b; }
inline Vec3 Add(const Vec3& a, const Vec3& b) { return a + b; }
inline Rgba Add(const Rgba& a, const Rgba& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
// Unclamped: back and elastic easings overshoot on purpose.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return Vec3::LerpUnbounded(a, b, t); }
inline Rgba Lerp(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace TweenValues

template <class T>
class ValueTweenRecord final : public TweenRecord {
 public:
  ValueTweenRecord(std::function<T()> getter, std::function<void(const T&)> setter, const T& to)
      : TweenRecord(Kind::Value), getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}

 protected:
  void Startup() override {
    start_ = getter_();
    end_ = relative ? TweenValues::Add(start_, to_) : to_;
  }
  void Render(double, double toTau, bool, bool) override {
    setter_(TweenValues::Lerp(start_, end_, EasedFraction(toTau)));
  }

 private:
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  T to_;
  T start_{};
  T end_{};
};

}  // namespace Engine
