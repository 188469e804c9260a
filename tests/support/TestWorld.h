#pragma once
// A fresh world per test, stepped at the game's 120 frames a second.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace Corvane::Testing {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 120.0f;
  void Frames(int n, float dt = FRAME) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  Engine::World world;
};

}  // namespace Corvane::Testing
