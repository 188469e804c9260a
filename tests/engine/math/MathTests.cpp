#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/math/Box3.h"
#include "engine/math/Curve.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"

using namespace Engine;

namespace {

void ExpectVec(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Two quaternions are the same rotation when they turn the axes alike.
void ExpectSameRotation(const Quat& a, const Quat& b) {
  ExpectVec(a * Vec3::Forward(), b * Vec3::Forward());
  ExpectVec(a * Vec3::Up(), b * Vec3::Up());
}

struct EulerCase {
  Vec3 euler;
  Vec3 input;
  Vec3 expected;
};

class EulerRotation : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRotation, TurnsVectorsInTheGameFrame) {
  const auto& c = GetParam();
  ExpectVec(Quat::Euler(c.euler) * c.input, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frame, EulerRotation,
    ::testing::Values(
        // a positive angle about up turns forward towards right
        EulerCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}}, EulerCase{{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        EulerCase{{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
        // about right: forward tips down
        EulerCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        // about forward: up leans left
        EulerCase{{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
        // z first, then x, then y: roll right by 90 then yaw 90 moves up onto -x... then y
        EulerCase{{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
        EulerCase{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}}, EulerCase{{90, 90, 0}, {0, 1, 0}, {1, 0, 0}}));

TEST(Quat, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 270, 5}, {300, 15, 200}, {89, 10, 0}, {0, 359, 0}};
  for (const Vec3& e : cases) {
    Quat q = Quat::Euler(e);
    Vec3 back = q.EulerAngles();
    ExpectSameRotation(Quat::Euler(back), q);
    EXPECT_GE(back.x, 0.0f);
    EXPECT_LT(back.y, 360.0f);
  }
  ExpectVec(Quat::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
  ExpectVec(Quat::Euler(-10, 0, 0).EulerAngles(), {350, 0, 0}, 1e-3f);
}

TEST(Quat, FacingKeepsUpUpward) {
  Quat q = Quat::Facing({1, 0, 0});
  ExpectVec(q * Vec3::Forward(), {1, 0, 0});
  ExpectVec(q * Vec3::Up(), {0, 1, 0});
  ExpectSameRotation(q, Quat::Euler(0, 90, 0));

  Quat tilted = Quat::Facing({0, 1, 1});
  ExpectVec(tilted * Vec3::Forward(), Vec3(0, 1, 1).Normalized());
  EXPECT_GT((tilted * Vec3::Up()).y, 0.0f);
  ExpectVec(tilted * Vec3::Right(), {1, 0, 0});

  // Straight up still gives a rotation that points forward up; zero gives the identity.
  ExpectVec(Quat::Facing({0, 1, 0}) * Vec3::Forward(), {0, 1, 0});
  ExpectSameRotation(Quat::Facing({0, 0, 0}), Quat::Identity());
}

TEST(Quat, RotationBetweenIsTheShortestArc) {
  ExpectVec(Quat::RotationBetween({0, 0, 1}, {1, 0, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  ExpectSameRotation(Quat::RotationBetween({0, 0, 1}, {1, 0, 0}), Quat::Euler(0, 90, 0));
  // Opposite vectors: any half turn that maps one onto the other.
  ExpectVec(Quat::RotationBetween({0, 0, 1}, {0, 0, -1}) * Vec3(0, 0, 1), {0, 0, -1});
  ExpectSameRotation(Quat::RotationBetween({0, 2, 0}, {0, 5, 0}), Quat::Identity());
}

TEST(Quat, InterpolationGoesTheShortWayAndClamps) {
  Quat a = Quat::Euler(0, 0, 0);
  Quat b = Quat::Euler(0, 90, 0);
  ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0));
  ExpectSameRotation(Quat::Slerp(a, b, 2.0f), b);
  ExpectSameRotation(Quat::Lerp(a, b, -1.0f), a);
  ExpectSameRotation(Quat::Lerp(a, b, 0.5f), Quat::Euler(0, 45, 0));
  // 350 degrees is 10 degrees the other way round.
  ExpectSameRotation(Quat::Slerp(a, Quat::Euler(0, 350, 0), 0.5f), Quat::Euler(0, -5, 0));
  EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
  ExpectSameRotation(Quat::TurnTowards(a, b, 30.0f), Quat::Euler(0, 30, 0));
  ExpectSameRotation(Quat::TurnTowards(a, b, 120.0f), b);
}

TEST(Vec3, StepTowardsLerpAndAngles) {
  ExpectVec(Vec3::StepTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  ExpectVec(Vec3::StepTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  ExpectVec(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
  ExpectVec(Vec3::LerpUnbounded({0, 0, 0}, {10, 0, 0}, 1.5f), {15, 0, 0});
  EXPECT_NEAR(Vec3::Angle({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4f);
  // Seen from above, forward to right is a positive (clockwise) turn about up.
  EXPECT_NEAR(Vec3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vec3::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::SignedAngle({0, 0, 1}, {-1, 0, 0}, Vec3::Up()), -90.0f, 1e-4f);
  ExpectVec(Vec3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f});
  ExpectVec(Vec3::Zero().Normalized(), {0, 0, 0});
}

TEST(Box3, MinMaxContainsAndClosestPoint) {
  Box3 b({1, 2, 3}, {2, 4, 6});
  ExpectVec(b.Min(), {0, 0, 0});
  ExpectVec(b.Max(), {2, 4, 6});
  EXPECT_TRUE(b.Contains({1, 1, 1}));
  EXPECT_FALSE(b.Contains({3, 1, 1}));
  ExpectVec(b.ClosestPoint({5, -1, 3}), {2, 0, 3});
  ExpectVec(b.ClosestPoint({1, 1, 1}), {1, 1, 1});
  b.Encapsulate(Vec3{-2, 0, 0});
  ExpectVec(b.Min(), {-2, 0, 0});
  ExpectVec(b.center, {0, 2, 3});
}

TEST(Curve, HermiteBetweenKeysClampedOutside) {
  Curve linear = Curve::Linear(0, 0, 2, 10);
  EXPECT_FLOAT_EQ(linear.Evaluate(1), 5);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 2.5f);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(5), 10);

  // Flat tangents: smoothstep, 0.5 at the middle, 0.15625 at a quarter (3s^2 - 2s^3).
  Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);

  // Hand-computed cubic: keys (0, 0, out 1) and (1, 0, in -1): h10 - h11 at s = 0.5 -> 0.25.
  Curve bump({{0, 0, 0, 1}, {1, 0, -1, 0}});
  EXPECT_NEAR(bump.Evaluate(0.5f), 0.25f, 1e-6f);

  // An infinite tangent holds the value until the next key.
  Curve step({{0, 1, 0, INFINITY}, {1, 3, 0, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 3);

  EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);
  Curve unsorted({{2, 20, 0, 0}, {0, 0, 0, 0}});
  EXPECT_FLOAT_EQ(unsorted.FirstKey().time, 0);
  EXPECT_FLOAT_EQ(unsorted.LastKey().value, 20);
}

// Whatever time it is asked for, and whatever its keys' times hold, a curve answers one of its
// own values or a blend of two neighbouring keys: never anything past its keys.
TEST(Curve, OddTimesAndKeysStayWithinTheKeys) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float big = std::numeric_limits<float>::max();
  const Curve rising({{0, 7, 0, 0}, {1, 9, 0, 0}, {2, 11, 0, 0}});
  struct Case {
    float t;
    float expected;
  };
  for (const Case& c : std::vector<Case>{{nan, 7}, {-nan, 7}, {inf, 11}, {-inf, 7}, {big, 11}, {-big, 7}, {1, 9}}) {
    SCOPED_TRACE(c.t);
    EXPECT_FLOAT_EQ(rising.Evaluate(c.t), c.expected);
  }
  // A single key holds its value everywhere, NaN included.
  EXPECT_FLOAT_EQ(Curve({{3, 4, 0, 0}}).Evaluate(nan), 4);
  EXPECT_FLOAT_EQ(Curve({{nan, 4, 0, 0}}).Evaluate(1), 4);

  // Keys whose times are not numbers or infinite: every answer is one of the keys' values.
  const std::vector<Curve> odd = {
      Curve({{nan, 1, 0, 0}, {0, 2, 0, 0}, {1, 3, 0, 0}}),
      Curve({{0, 1, 0, 0}, {nan, 2, 0, 0}, {1, 3, 0, 0}, {nan, 4, 0, 0}}),
      Curve({{nan, 1, 0, 0}, {nan, 2, 0, 0}}),
      Curve({{-inf, 1, 0, 0}, {0, 2, 0, 0}, {inf, 3, 0, 0}}),
      Curve({{-big, 1, 1, 1}, {big, 3, 1, 1}}),
  };
  for (size_t i = 0; i < odd.size(); ++i) {
    Curve curve = odd[i];
    curve.AddKey({nan, 5, 0, 0});
    for (float t : {nan, -inf, -big, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, big, inf}) {
      SCOPED_TRACE("curve " + std::to_string(i) + " at " + std::to_string(t));
      const float v = curve.Evaluate(t);
      EXPECT_TRUE(v >= 1 && v <= 5) << v;
    }
  }
}

TEST(Mat4, TrsInverseAndPoints) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
  ExpectVec(m.TransformPoint({0, 0, 1}), {3, 2, 3});
  ExpectVec(m.Inverse().TransformPoint({3, 2, 3}), {0, 0, 1});
  ExpectVec((m * m.Inverse()).TransformPoint({5, 6, 7}), {5, 6, 7});
  ExpectVec(m.TransformVector({1, 0, 0}), {0, 0, -2});
}

}  // namespace
