#pragma once
// DoubleExtensions: numbers in a short form for labels, at most three significant figures and a
// magnitude suffix: 1234 -> "1.23K", 2500000 -> "2.5M", and "999B+" from 10^12 up (and for NaN).
// ToStringShort keeps up to two decimals on small mantissas, ToStringShortOneSingle one.
// The band is chosen from the value before rounding, so 999.6 prints "1000", not "1K".
// Negative values are not shortened.
#include <string>

namespace Corvane::Utils {

class DoubleExtensions {
 public:
  static std::string ToStringShort(double value);
  static std::string ToStringShort(float value) { return ToStringShort(static_cast<double>(value)); }
  static std::string ToStringShortOneSingle(double value);
  static std::string ToStringShortOneSingle(float value) { return ToStringShortOneSingle(static_cast<double>(value)); }
};

}  // namespace Corvane::Utils
