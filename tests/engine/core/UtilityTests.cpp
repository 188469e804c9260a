/*
 * Checks the core helpers that work without a world: the random stream, text and number
 * formatting, the log and the layer names. The random tests use generators of their own and the
 * formatting tests compare exact strings. The log and layer tests change state shared by the whole
 * process, so the first closes its sink's scope and the second resets the names before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace Engine;

namespace {

TEST(Random, TheSameSeedReplaysTheSameStream) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // The |= does not short-circuit, so c draws on every pass and stays in step with a and b.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.NextU32(), b.NextU32());
}

TEST(Random, RangesStayInBounds) {
  Random r(1);
  std::set<int> seen;
  // The int range leaves out its upper bound, giving the six values -3 to 2, while the float range
  // may return its own. With 2000 draws, missing one of six is next to impossible, and the fixed
  // seed makes the run repeatable.
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    seen.insert(v);
    float f = r.Range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
    double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  EXPECT_EQ(seen.size(), 6u) << "every value of the range comes up";
  // Equal bounds and a zero maximum are valid and give the bound itself; only reversed bounds or a
  // negative maximum throw.
  EXPECT_EQ(r.Next(5, 5), 5);
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_THROW(r.Next(5, 4), ArgumentOutOfRangeError);
  EXPECT_THROW(r.Next(-1), ArgumentOutOfRangeError);
}

TEST(Format, IndexedPlaceholders) {
  EXPECT_EQ(Format("{0} has {1} and {0}", "A", 3), "A has 3 and A");
  EXPECT_EQ(Format("{1}{0}", 0.5f, true), "True0.5");
  EXPECT_EQ(Format("{{0}} {2}", 1), "{0} {2}") << "escapes and missing arguments stay literal";
  // As a double 1.005 lies slightly below its written value, so rounding the exact binary value
  // would give 1.00; the result must come from the shortest decimal digits.
  EXPECT_EQ(Format("{0:F2}", 1.005), "1.01");
}

// The general form of a number: the shortest digits that read back as the same value, written
// out in whole digits and decimals, never with an exponent.
TEST(Format, GeneralNumbersAreShortestDigitsWithoutAnExponent) {
  struct Case {
    double value;
    bool asFloat;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{{25, true, "25"},
                                         {12.5, true, "12.5"},
                                         {100000, true, "100000"},
                                         {-250000, true, "-250000"},
                                         {1e20, false, "100000000000000000000"},
                                         {3e38, true, "300000000000000000000000000000000000000"},
                                         {0.1, true, "0.1"},
                                         {0.1, false, "0.1"},
                                         {1e-7, false, "0.0000001"},
                                         {0, true, "0"}}) {
    SCOPED_TRACE(c.expected);
    // The cast picks the float overload: 0.1f widened to double would need digits such as
    // 0.10000000149011612 to read back.
    EXPECT_EQ(c.asFloat ? ToDisplayString(static_cast<float>(c.value)) : ToDisplayString(c.value), c.expected);
  }
  EXPECT_EQ(Format("{0}", 1e5f), "100000");
  EXPECT_EQ(ToDisplayString(1.7976931348623157e308).size(), 309u) << "the largest double, whole";
  // The shortest digit that reads back as this value is 5, in the 324th decimal place, hence 323
  // zeros before it.
  EXPECT_EQ(ToDisplayString(-4.9e-324), "-0." + std::string(323, '0') + "5") << "the smallest double";
  EXPECT_EQ(ToDisplayString(std::nanf("")), "NaN");
  EXPECT_EQ(ToDisplayString(-INFINITY), "-Infinity");
}

struct NumberCase {
  double value;
  int minDecimals;
  int maxDecimals;
  const char* expected;
};

// This fixture hides the engine function of the same name, so the test body must call it as
// Engine::FormatNumber.
class FormatNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumber, RoundsHalfAwayFromZero) {
  const auto& c = GetParam();
  EXPECT_EQ(Engine::FormatNumber(c.value, c.minDecimals, c.maxDecimals), c.expected);
}

// 9.9999 carries to 10.00 and then drops zeros beyond minDecimals, while 2 with a minimum of two
// keeps them; -0.004 rounds to zero and loses its sign.
INSTANTIATE_TEST_SUITE_P(Cases, FormatNumber,
                         ::testing::Values(NumberCase{2.5, 0, 0, "3"}, NumberCase{-2.5, 0, 0, "-3"},
                                           NumberCase{999.6, 0, 0, "1000"}, NumberCase{1.234, 0, 2, "1.23"},
                                           NumberCase{1.2, 0, 2, "1.2"}, NumberCase{5, 0, 2, "5"},
                                           NumberCase{5.678, 0, 1, "5.7"}, NumberCase{9.9999, 0, 2, "10"},
                                           NumberCase{0.004, 0, 2, "0"}, NumberCase{-0.004, 0, 2, "0"},
                                           NumberCase{0.05, 0, 1, "0.1"}, NumberCase{1500, 0, 2, "1500"},
                                           NumberCase{0.000123, 0, 5, "0.00012"}, NumberCase{2, 2, 2, "2.00"},
                                           NumberCase{123456789012.0, 0, 0, "123456789012"}));

TEST(Log, CapturingSinkSeesLevelsAndMutesStderr) {
  {
    // The sink mutes stderr for as long as it lives, so the block must end before the last check.
    CapturingLogSink sink;
    EXPECT_FALSE(Log::StderrEnabled());
    Log::Info("hello");
    Log::Error("bad thing");
    Log::Debug("detail");
    EXPECT_EQ(sink.Count(LogLevel::Error), 1);
    EXPECT_EQ(sink.Count(LogLevel::Info, "hell"), 1);
    EXPECT_EQ(sink.Count(LogLevel::Debug), 1);
    EXPECT_FALSE(sink.Contains("absent"));
  }
  EXPECT_TRUE(Log::StderrEnabled());
}

TEST(Layers, NamesAndMasks) {
  Layers::Reset();
  Layers::SetName(8, "Player");
  Layers::SetName(9, "Enemy");
  EXPECT_EQ(Layers::NameToLayer("Enemy"), 9);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::LayerToName(0), "Default");
  // An unknown name adds no bit, although NameToLayer gives -1 for it.
  EXPECT_EQ(Layers::GetMask({"Player", "Enemy", "Nope"}).bits, (1u << 8) | (1u << 9));
  EXPECT_THROW(Layers::SetName(32, "x"), ArgumentOutOfRangeError);
  Layers::Reset();
  EXPECT_EQ(Layers::NameToLayer("Enemy"), -1);
}

}  // namespace
