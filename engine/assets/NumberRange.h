#pragma once
// NumberRange: the values a number field of content may take, declared next to the field:
//
//   type.Field("speed", &Mover::speed_, Engine::NumberRange::Positive());
//   type.Field("count", &Burst::count_, Engine::NumberRange::Between(1, 64));
//
// Every number read from content is finite whatever its range; a range narrows that further. It
// goes on integer and floating-point fields, on Vec2 / Vec3 fields (each component) and on lists
// of those (each element). The loader checks it wherever the field is read: when a template or
// a config record loads (so under --validate too) and when the developer panel sets the field.
// A value outside it is a content error at the value's JSON path:
//   Configs/GameConfig.json: /characterSpeed: expected a number more than 0, found 0
#include <limits>
#include <string>

#include "engine/assets/PropertyAttribute.h"

namespace Engine {

class NumberRange : public PropertyAttribute {
 public:
  static constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();

  // More than 0.
  static NumberRange Positive() { return NumberRange(0.0, false, UNBOUNDED, true); }
  // 0 or more.
  static NumberRange NonNegative() { return NumberRange(0.0, true, UNBOUNDED, true); }
  // Less than 0.
  static NumberRange Negative() { return NumberRange(-UNBOUNDED, true, 0.0, false); }
  // `min` or more.
  static NumberRange AtLeast(double min) { return NumberRange(min, true, UNBOUNDED, true); }
  // From `min` to `max`, both included.
  static NumberRange Between(double min, double max) { return NumberRange(min, true, max, true); }
  // More than `min` and less than `max`.
  static NumberRange Inside(double min, double max) { return NumberRange(min, false, max, false); }
  // More than `min`, up to `max` included.
  static NumberRange AboveUpTo(double min, double max) { return NumberRange(min, false, max, true); }

  double Min() const { return min_; }
  double Max() const { return max_; }
  bool MinIncluded() const { return minIncluded_; }
  bool MaxIncluded() const { return maxIncluded_; }

  // Whether `value` lies in the range; NaN never does.
  bool Contains(double value) const;
  // "more than 0", "0 or more", "from 1 to 64", ... for messages.
  std::string Describe() const;

 private:
  NumberRange(double min, bool minIncluded, double max, bool maxIncluded)
      : min_(min), max_(max), minIncluded_(minIncluded), maxIncluded_(maxIncluded) {}

  double min_;
  double max_;
  bool minIncluded_;
  bool maxIncluded_;
};

}  // namespace Engine
