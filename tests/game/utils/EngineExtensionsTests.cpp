/*
 * Exercises the node, routine and UI helpers in EngineExtensions inside a small test world.
 * Delayed calls, bounces and fades run as routines on a host component, so the tests start one,
 * advance frames and compare the result with the curve or the call count. Destruction also
 * completes only as frames pass, which is why Ref is used to see whether a node is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/utils/EngineExtensions.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;
using Corvane::Utils::EngineExtensions;

namespace {

// Adds nothing to Component: the tests only need something to start routines on.
class Host : public Component {};

// Records the order of destruction by node name. The log is not owned and must outlive the node.
class DestroyProbe : public Component {
 public:
  explicit DestroyProbe(std::vector<std::string>* log) : log_(log) {}
  void OnDestroy() override { log_->push_back(Node()->Name()); }

 private:
  std::vector<std::string>* log_;
};

class EngineExtensionsTest : public WorldTest {
 protected:
  // A bounce starts from a press handled in some frame, and counts that frame's duration.
  void StartInAFrame() { Frames(1); }

  // The node is declared before the component because members are initialized in that order and
  // host is built from level.
  SceneNode* level = world.CreateNode("Level");
  Host* host = level->AddComponent<Host>();
};

TEST_F(EngineExtensionsTest, PathsJoinNamesFromTheRoot) {
  SceneNode* enemy = world.CreateNode("Enemy", level);
  SceneNode* gun = world.CreateNode("Gun", enemy);
  EXPECT_EQ(EngineExtensions::GetPathToGO(level), "Level");
  EXPECT_EQ(EngineExtensions::GetPathToGO(enemy), "Level/Enemy");
  EXPECT_EQ(EngineExtensions::GetPathToGO(gun), "Level/Enemy/Gun");
}

TEST_F(EngineExtensionsTest, DestroyAllChildrenTakesThemAllLastFirstAtTheEndOfTheFrame) {
  EngineExtensions::DestroyAllChildren(level);  // no children: nothing happens
  Frames(1);
  // Only the fixture's Level node is a root, so the call on an empty node destroyed nothing.
  ASSERT_EQ(world.Roots().size(), 1u);

  std::vector<std::string> destroyed;
  for (const char* name : {"A", "B", "C"}) world.CreateNode(name, level)->AddComponent<DestroyProbe>(&destroyed);
  SceneNode* grandchild = world.CreateNode("A1", level->GetChild(0));
  Ref<SceneNode> grandchildRef(grandchild);

  EngineExtensions::DestroyAllChildren(level);
  EXPECT_EQ(level->ChildCount(), 3) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(level->ChildCount(), 0);
  // The children were made as A, B, C, so the reversed log shows that they go from the last index
  // down.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_FALSE(grandchildRef) << "children of children go with them";
  EXPECT_EQ(world.Roots().size(), 1u) << "the root itself stays";
}

TEST_F(EngineExtensionsTest, ADelayedCallRunsOnceOnGameTimeAndEndsWithItsTarget) {
  int calls = 0;
  RoutineHandle handle = EngineExtensions::StartCoroutineWithDelay(host, 0.25f, [&] { ++calls; });
  EXPECT_TRUE(world.Routines().IsRunning(handle));
  // A quarter of a second takes 30 frames here: after 29 the call is still pending, and the next
  // one makes it.
  Frames(29);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(60);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(world.Routines().IsRunning(handle));

  EngineExtensions::StartCoroutineWithDelay(host, 0.1f, [&] { ++calls; });
  level->SetActive(false);
  // Thirty frames are well beyond the 0.1 s delay, so the call would have come if it were only
  // paused.
  Frames(30);
  level->SetActive(true);
  Frames(30);
  EXPECT_EQ(calls, 1) << "deactivating the target drops the call";

  level->SetActive(false);
  // An inactive target can't run a routine, so starting one is an error and not a silent no-op.
  EXPECT_THROW(EngineExtensions::StartCoroutineWithDelay(host, 0.1f, [] {}), InvalidOperationError);
}

TEST_F(EngineExtensionsTest, BounceFollowsTheCurveAndEndsOnItsLastKey) {
  SceneNode* button = world.CreateNode("Button");
  button->SetLocalScale({2, 2, 2});
  // 1 -> 1.5 over 0.05 s.
  Curve curve = Curve::Linear(0.0f, 1.0f, 0.05f, 1.5f);
  StartInAFrame();
  RoutineHandle handle = host->StartRoutine(EngineExtensions::Bounce(button, curve));
  // No frame has passed since the start: StartRoutine runs the routine up to its first wait, so
  // the scale is already written.
  EXPECT_FLOAT_EQ(button->LocalScale().x, 2.0f) << "the first step uses curve(0)";
  Frames(3);
  EXPECT_NEAR(button->LocalScale().x, 2.0f * curve.Evaluate(3 * FRAME), 1e-5f);
  Frames(10);
  EXPECT_FALSE(world.Routines().IsRunning(handle));
  // The starting scale 2 times the last key 1.5 gives 3. The comparison is exact because the final
  // step writes the key's own value, even if the last frame runs past 0.05 s.
  EXPECT_EQ(button->LocalScale(), Vec3(3, 3, 3)) << "exactly S times the last key";
}

TEST_F(EngineExtensionsTest, ABounceWhoseLastKeyIsAtZeroTakesTwoFrames) {
  SceneNode* button = world.CreateNode("Button");
  button->SetLocalScale({1, 2, 3});
  // The single key sits at time 0 with value 0.5, so the scale {1, 2, 3} becomes {0.5, 1, 1.5} at
  // once.
  Curve curve({{0.0f, 0.5f, 0.0f, 0.0f}});
  StartInAFrame();
  RoutineHandle handle = host->StartRoutine(EngineExtensions::Bounce(button, curve));
  EXPECT_EQ(button->LocalScale(), Vec3(0.5f, 1.0f, 1.5f));
  EXPECT_TRUE(world.Routines().IsRunning(handle));
  button->SetLocalScale({9, 9, 9});  // proves the second frame writes again
  Frames(1);
  EXPECT_EQ(button->LocalScale(), Vec3(0.5f, 1.0f, 1.5f));
  EXPECT_FALSE(world.Routines().IsRunning(handle));
}

// The routine runs on the host, which lives on, so it has to notice by itself that its node is
// gone.
TEST_F(EngineExtensionsTest, ABounceOfANodeThatGoesEndsQuietly) {
  SceneNode* button = world.CreateNode("Button");
  RoutineHandle handle = host->StartRoutine(EngineExtensions::Bounce(button, Curve::Linear(0, 1, 1, 2)));
  world.Destroy(button);
  Frames(2);
  EXPECT_FALSE(world.Routines().IsRunning(handle));
}

TEST_F(EngineExtensionsTest, FadeKeepsTheColourAndEndsOnTheLastKeyTimesTheMultiplier) {
  // With game time stopped, a fade that counted scaled time would never advance.
  world.MutableTime().timeScale = 0.0f;  // it fades interface pictures: the interface's clock
  SceneNode* label = world.CreateNode("Label");
  auto* image = label->AddComponent<Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  Curve curve = Curve::Linear(0.0f, 1.0f, 0.05f, 0.0f);
  StartInAFrame();
  RoutineHandle handle = host->StartRoutine(EngineExtensions::Fade(image, curve, 0.5f));
  EXPECT_FLOAT_EQ(image->Color().a, 0.5f) << "curve(0) times the multiplier";
  Frames(3);
  EXPECT_NEAR(image->Color().a, curve.Evaluate(3 * FRAME) * 0.5f, 1e-5f);
  Frames(10);
  EXPECT_FALSE(world.Routines().IsRunning(handle));
  // Red, green and blue keep their starting values, and alpha ends at 0 times 0.5.
  EXPECT_EQ(image->Color(), Rgba(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(EngineExtensionsTest, SafeAreaAnchorsFollowTheScreen) {
  // The screen is global state. A destructor resets it however the test body is left.
  struct ScreenReset {
    ~ScreenReset() { Screen::Reset(); }
  } reset;
  SceneNode* panel = world.CreateNode("Panel");
  auto* rect = panel->AddComponent<UiRect>();
  Screen::Set(1000, 2000, 440);
  Screen::SetSafeArea({0, 0, 1000, 2000});
  EngineExtensions::ApplySafeArea(rect);
  EXPECT_EQ(rect->AnchorMin(), Vec2(0, 0));
  EXPECT_EQ(rect->AnchorMax(), Vec2(1, 1));
  // A notch of 100 px at the top and 50 px at the bottom.
  Screen::SetSafeArea({0, 50, 1000, 1850});
  EngineExtensions::ApplySafeArea(rect);
  // Anchors are fractions of the screen height: the bottom is 50 / 2000 = 0.025 and the top (50 +
  // 1850) / 2000 = 0.95.
  EXPECT_NEAR(rect->AnchorMin().y, 0.025f, 1e-6f);
  EXPECT_NEAR(rect->AnchorMax().y, 0.95f, 1e-6f);
}

TEST_F(EngineExtensionsTest, AOneShotEffectDestroysItsNodeOnceItHasPlayed) {
  SceneNode* effect = world.CreateNode("Hit");
  auto* particles = effect->AddComponent<ParticleEmitter>();
  particles->main.duration = 0.1f;
  particles->main.looping = false;
  particles->main.lifespan = Engine::ParticleRange{0.2f};
  // The duration is that of the emitter alone: the particles' lifespan of 0.2 s is not added to
  // it.
  EXPECT_FLOAT_EQ(EngineExtensions::GetDuration(particles), 0.1f);
  Ref<SceneNode> ref = effect;
  EngineExtensions::PlayAndDestroy(particles);
  EXPECT_TRUE(particles->IsPlaying());
  // The wait is far longer than the 0.1 s of emission and the 0.2 s the last particles live.
  Frames(240);
  EXPECT_FALSE(ref) << "the stopped effect takes its node with it";
}

}  // namespace
