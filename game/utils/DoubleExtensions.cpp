#include "game/utils/DoubleExtensions.h"

#include "engine/core/Format.h"

namespace Corvane::Utils {

namespace {

// Each power of a thousand has three bands: a mantissa below 10 gets the most decimals, below
// 100 one decimal, below 1000 none. Negative values land in the first band.
std::string Shorten(double value, int smallMantissaDecimals) {
  struct Magnitude {
    double divisor;
    const char* suffix;
  };
  static constexpr Magnitude MAGNITUDES[] = {{1.0, ""}, {1e3, "K"}, {1e6, "M"}, {1e9, "B"}};
  for (const Magnitude& m : MAGNITUDES) {
    if (value < m.divisor * 10.0) return Engine::FormatNumber(value / m.divisor, 0, smallMantissaDecimals) + m.suffix;
    if (value < m.divisor * 100.0) return Engine::FormatNumber(value / m.divisor, 0, 1) + m.suffix;
    if (value < m.divisor * 1000.0) return Engine::FormatNumber(value / m.divisor, 0, 0) + m.suffix;
  }
  return "999B+";  // 10^12 and above, and NaN, which no comparison holds
}

}  // namespace

std::string DoubleExtensions::ToStringShort(double value) { return Shorten(value, 2); }

std::string DoubleExtensions::ToStringShortOneSingle(double value) { return Shorten(value, 1); }

}  // namespace Corvane::Utils
