/*
 * Pins the text that DoubleExtensions produces for numbers, with a table that runs the two-decimal
 * and one-decimal forms side by side. The rows sit on and around the borders between plain
 * numbers, K, M and B, where scaling and rounding meet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/utils/DoubleExtensions.h"

using Corvane::Utils::DoubleExtensions;

namespace {

TEST(DoubleExtensionsTest, ShortFormsByBand) {
  struct Case {
    double value;
    const char* shortForm;
    const char* oneDecimal;
  };
  // The scaled value picks the number of decimals: 1234 is 1.234K and gives 1.23K, 12.34 keeps one
  // decimal, 123456 keeps none. 999999 is still in the K band, so 999.999 rounds to 1000K and not
  // to 1M.
  const Case cases[] = {
      {5, "5", "5"},
      {5.678, "5.68", "5.7"},
      {0, "0", "0"},
      {-1500, "-1500", "-1500"},  // negative values are not shortened
      {-2.345, "-2.35", "-2.3"},
      {10, "10", "10"},
      {12.34, "12.3", "12.3"},
      {250, "250", "250"},
      {999.6, "1000", "1000"},  // the band is chosen before rounding
      {1000, "1K", "1K"},
      {1234, "1.23K", "1.2K"},
      {9999.9, "10K", "10K"},
      {15000, "15K", "15K"},
      {123456, "123K", "123K"},
      {999999, "1000K", "1000K"},
      {1e6, "1M", "1M"},
      {2500000, "2.5M", "2.5M"},
      {12345678, "12.3M", "12.3M"},
      {3e9, "3B", "3B"},
      {4.567e9, "4.57B", "4.6B"},
      {999.4e9, "999B", "999B"},
      {1e12, "999B+", "999B+"},
      {std::numeric_limits<double>::quiet_NaN(), "999B+", "999B+"},
      {std::numeric_limits<double>::infinity(), "999B+", "999B+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DoubleExtensions::ToStringShort(c.value), c.shortForm);
    EXPECT_EQ(DoubleExtensions::ToStringShortOneSingle(c.value), c.oneDecimal);
  }
}

// Widening 0.1f gives a double slightly above 0.1; rounding to two decimals must hide that tail.
TEST(DoubleExtensionsTest, FloatsAreWidenedFirst) {
  EXPECT_EQ(DoubleExtensions::ToStringShort(5.678f), "5.68");
  EXPECT_EQ(DoubleExtensions::ToStringShortOneSingle(1234.0f), "1.2K");
  EXPECT_EQ(DoubleExtensions::ToStringShort(0.1f), "0.1");
}

}  // namespace
