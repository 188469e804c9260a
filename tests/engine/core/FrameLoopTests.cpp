/*
 * Steps a world by hand and checks what one frame does with the time it is given. Probes on a
 * component, a world system and a routine write their phase into one shared list, which shows the
 * order of the phases within a frame. The other tests read the world's clock after known numbers
 * of frames to check fixed steps, time scale and the cap on long frames. The list is global, so
 * the fixture empties it before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

// Shared by the component, the system and the routine, so that their calls fall into one sequence.
std::vector<std::string> g_phases;

class PhaseProbe : public Component {
 public:
  void OnPhysicsStep() override { g_phases.push_back("fixed"); }
  void OnUpdate() override { g_phases.push_back("update"); }
  void OnAfterUpdate() override { g_phases.push_back("late"); }
};

class ProbeSystem : public WorldSystem {
 public:
  void OnFrameBegin() override { g_phases.push_back("input"); }
  void OnFixedStep(float) override { g_phases.push_back("physics"); }
  void OnAfterRoutines() override { g_phases.push_back("tweens"); }
  void OnRender() override { g_phases.push_back("render"); }
};

// It waits before it marks, because a routine runs at once up to its first wait: marking first
// would put "routines" ahead of "input".
Routine MarkPhase() {
  for (;;) {
    co_await WaitFrame{};
    g_phases.push_back("routines");
  }
}

class FrameLoopTest : public WorldTest {
 protected:
  void SetUp() override { g_phases.clear(); }
};

TEST_F(FrameLoopTest, PhasesRunInOrder) {
  world.AddSystem<ProbeSystem>();
  SceneNode* node = world.CreateNode("N");
  auto* probe = node->AddComponent<PhaseProbe>();
  probe->StartRoutine(MarkPhase());
  // 0.04 s holds two steps of 0.02 s, so the pair "fixed", "physics" comes twice before the single
  // update.
  world.Step(0.04f);  // two fixed steps
  EXPECT_EQ(g_phases, (std::vector<std::string>{"input", "fixed", "physics", "fixed", "physics", "update", "routines",
                                                "tweens", "late", "render"}));
}

TEST_F(FrameLoopTest, FixedStepsFollowScaledGameTime) {
  struct FixedCounter : Component {
    int steps = 0;
    float seenDelta = 0;
    void OnPhysicsStep() override {
      ++steps;
      // Inside a fixed step DeltaTime gives the length of the step, 0.02, not that of the frame,
      // 1/120.
      seenDelta = Time::DeltaTime();
    }
  };
  auto* c = world.CreateNode("N")->AddComponent<FixedCounter>();
  Frames(120);  // one second of frames at 120 fps
  EXPECT_EQ(c->steps, 50);
  EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
  EXPECT_NEAR(world.GetTime().gameTime, 1.0, 1e-6);
  EXPECT_EQ(world.GetTime().frameCount, 120u);

  Time::SetTimeScale(0.0f);
  Frames(120);
  // Unscaled time still runs on during the pause, from 1 to 2 seconds.
  EXPECT_EQ(c->steps, 50) << "a paused game takes no fixed steps";
  EXPECT_NEAR(world.GetTime().gameTime, 1.0, 1e-6);
  EXPECT_NEAR(world.GetTime().unscaledTime, 2.0, 1e-5);

  Time::SetTimeScale(0.5f);
  Frames(120);
  // 120 frames at half speed are 0.5 s of game time, which is 25 steps more: 50 + 25 = 75.
  EXPECT_EQ(c->steps, 75);
  EXPECT_NEAR(world.GetTime().gameTime, 1.5, 1e-5);
  EXPECT_THROW(Time::SetTimeScale(-1.0f), ArgumentError);
}

TEST_F(FrameLoopTest, ALongFrameCountsAsAtMostAThirdOfASecond) {
  // Game time is capped for the frame while unscaled time takes the full 5 seconds.
  world.Step(5.0f);
  EXPECT_NEAR(world.GetTime().gameTime, 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(world.GetTime().unscaledTime, 5.0, 1e-6);
}

TEST_F(FrameLoopTest, TargetFrameRateIsKept) {
  // -1 is the value before any rate has been set.
  EXPECT_EQ(Time::TargetFrameRate(), -1);
  Time::SetTargetFrameRate(120);
  EXPECT_EQ(world.GetTime().targetFrameRate, 120);
}

}  // namespace
