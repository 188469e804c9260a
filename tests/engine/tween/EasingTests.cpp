/*
 * Checks the easing functions by their end points, by sample values inside the range and by their
 * names. The first test runs over the whole enum, while the others pick cases by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/tween/Easing.h"

using namespace Engine;

namespace {

TEST(EasingTest, EveryEasingStartsAtZeroEndsAtOneAndParsesItsOwnName) {
  // Relies on the Ease values running from 0 to COUNT - 1 without gaps.
  for (int i = 0; i < Easing::COUNT; ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(Easing::Name(ease)));
    // Compared exactly here and at 1, so a curve that only comes close to its end points fails.
    EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);  // clamped
    EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
    EXPECT_EQ(Easing::Parse(Easing::Name(ease)), ease);
  }
}

TEST(EasingTest, KnownValuesAtPointsInside) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const float pi = 3.14159265f;
  // Expected values come from the closed formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125,
  // InBack at 0.5 is about -0.088, and InBounce mirrors OutBounce, giving 0.234375 at the
  // midpoint.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4)},
      {Ease::OutSine, 0.5f, std::sin(pi / 4)},
      {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},  // dips below 0
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 1.0f - 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
  // Elastic overshoots its target on the way in.
  EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.2f), 1.0f);
}

TEST(EasingTest, ParseIgnoresCaseAndRejectsUnknownNames) {
  EXPECT_EQ(Easing::Parse("inoutsine"), Ease::InOutSine);
  EXPECT_EQ(Easing::Parse("OUTBACK"), Ease::OutBack);
  // Starting with a known name is not enough to match. TryParse reports failure as an empty
  // optional, where Parse throws.
  EXPECT_FALSE(Easing::TryParse("OutQuadratic").has_value());
  EXPECT_THROW(Easing::Parse("Wobble"), ArgumentError);
}

}  // namespace
