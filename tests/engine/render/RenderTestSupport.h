#pragma once
// Shared bits of the render tests: a world fixture with the default phone screen and a seeded
// engine generator, and a vector comparison.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/math/Vec3.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

inline void ExpectVecNear(const Engine::Vec3& actual, const Engine::Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class RenderWorldTest : public WorldTest {
 protected:
  void SetUp() override {
    Engine::Screen::Reset();  // 1080 x 1920
    Engine::Random::Global().Seed(1234);
  }
  void TearDown() override { Engine::Screen::Reset(); }
  // Steps whole seconds at 120 frames a second.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 120.0f + 0.5f)); }
};

}  // namespace Corvane::Testing
