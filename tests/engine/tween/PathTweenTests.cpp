#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"
#include "engine/tween/PathTweenComponent.h"

using namespace Engine;
using Corvane::Testing::TweenTest;

namespace {

constexpr float TOLERANCE = 1e-4f;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, TOLERANCE);
  EXPECT_NEAR(actual.y, expected.y, TOLERANCE);
  EXPECT_NEAR(actual.z, expected.z, TOLERANCE);
}

// From the origin: 3 units along x, then 4 along z; 7 seconds, so one unit a second throughout.
const std::vector<Vec3> L_PATH = {{3, 0, 0}, {3, 0, 4}};

TEST_F(TweenTest, PathKeepsOneSpeedOverSegmentsOfDifferentLengths) {
  tweens.Path(node, L_PATH, 7.0f, {.orientToPath = true});
  struct Sample {
    double at;
    Vec3 position;
    Vec3 forward;  // zero: at the corner, either way is right
  };
  const Sample samples[] = {
      {1.5, {1.5f, 0, 0}, Vec3::Right()},
      {3.0, {3, 0, 0}, Vec3::Zero()},
      {5.0, {3, 0, 2}, Vec3::Forward()},
      {7.0, {3, 0, 4}, Vec3::Forward()},
  };
  double clock = 0.0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    RunFor(s.at - clock);
    clock = s.at;
    ExpectNear(node->Position(), s.position);
    if (s.forward != Vec3::Zero()) ExpectNear(node->Forward(), s.forward);
  }

  SceneNode* still = world.CreateNode("Still");
  still->SetPosition({1, 2, 3});
  tweens.Path(still, {{1, 2, 3}, {1, 2, 3}}, 1.0f, {.orientToPath = true});  // no length at all
  RunFor(0.5);
  EXPECT_EQ(still->Position(), Vec3(1, 2, 3));
  EXPECT_EQ(still->Forward(), Vec3::Forward());
}

TEST_F(TweenTest, PathLoopsRestartOrTurnBack) {
  struct Case {
    RepeatMode type;
    Vec3 position;
    Vec3 forward;
  };
  const Case cases[] = {
      {RepeatMode::Restart, {1.5f, 0, 0}, Vec3::Right()},  // from the start again
      {RepeatMode::BackAndForth, {3, 0, 2.5f}, Vec3::Back()},      // on the way back, facing back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type == RepeatMode::Restart ? "restart" : "yoyo");
    SceneNode* walker = world.CreateNode("Walker");
    Tween t = tweens.Path(walker, L_PATH, 7.0f, {.orientToPath = true}).Repeat(-1, c.type);
    RunFor(8.5);
    ExpectNear(walker->Position(), c.position);
    ExpectNear(walker->Forward(), c.forward);
    EXPECT_TRUE(t.IsPlaying());
    t.Kill();
  }
}

TEST_F(TweenTest, PathRestartGoesBackToItsStartAndWaitsItsDelayAgain) {
  Tween t = tweens.Path(node, L_PATH, 7.0f).WithDelay(1.0f).Repeat(-1);
  RunFor(2.0);
  ExpectNear(node->Position(), {1, 0, 0});
  t.Restart();
  EXPECT_EQ(node->Position(), Vec3::Zero());
  RunFor(0.9);
  EXPECT_EQ(node->Position(), Vec3::Zero());
  RunFor(1.1);
  ExpectNear(node->Position(), {1, 0, 0});
  t.Kill();
  RunFor(1.0);
  ExpectNear(node->Position(), {1, 0, 0});  // killed where it stood
}

TEST_F(TweenTest, RelativeLocalPathStartsWhereTheNodeIsWhenItStarts) {
  SceneNode* parent = world.CreateNode("Parent");
  parent->SetPosition({10, 0, 0});
  SceneNode* child = world.CreateNode("Child", parent);
  tweens.Path(child, {{2, 0, 0}, {2, 0, 2}}, 4.0f, {.localSpace = true}).AsOffset().WithDelay(0.5f);
  RunFor(0.25);
  child->SetLocalPosition({1, 0, 0});  // still in the delay: the path starts from here
  RunFor(0.25 + 2.0);
  ExpectNear(child->LocalPosition(), {3, 0, 0});
  ExpectNear(child->Position(), {13, 0, 0});
  RunFor(2.0);
  ExpectNear(child->LocalPosition(), {3, 0, 2});
}

// --- the authored path component -------------------------------------------------------------

TEST_F(TweenTest, PathComponentPlaysOnDemandWithAnUpdateHook) {
  World::BuildScope scope(world);
  auto* path = node->AddComponent<PathTweenComponent>();
  path->wayPoints = L_PATH;
  path->duration = 7.0f;
  path->autoPlay = false;
  scope.Commit();
  EXPECT_EQ(path->Duration(), 7.0f);

  RunFor(1.0);
  EXPECT_EQ(node->Position(), Vec3::Zero());  // waiting for Play

  // The drift of an enemy that slides forward while it walks its path: the hook runs after the
  // path has placed the node, so the drift adds to the path position.
  float drift = 0.0f;
  path->GetTween().WhenUpdated([&] {
    drift += Time::DeltaTime() * 0.4f;
    node->Translate({0, 0, drift});
  });
  path->Play();
  RunFor(1.0);
  EXPECT_NEAR(drift, 0.4f, TOLERANCE);
  ExpectNear(node->Position(), {1, 0, 0.4f});

  path->Kill();
  path->Restart();  // killed stays killed
  RunFor(1.0);
  ExpectNear(node->Position(), {1, 0, 0.4f});
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, PathComponentCanBeDrivenBeforeItsOwnCreationHook) {
  // A sibling created first restarts the path from its own creation hook.
  struct Driver : Component {
    void OnCreate() override { GetComponent<PathTweenComponent>()->Restart(); }
  };
  World::BuildScope scope(world);
  node->AddComponent<Driver>();
  auto* path = node->AddComponent<PathTweenComponent>();
  path->wayPoints = {{2, 0, 0}};
  path->duration = 2.0f;
  scope.Commit();
  EXPECT_EQ(tweens.ActiveCount(), 1);
  RunFor(1.0);
  ExpectNear(node->Position(), {1, 0, 0});

  world.Destroy(path);
  Frames(1);  // the component goes at the end of this frame
  const Vec3 left = node->Position();
  Frames(10);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_EQ(node->Position(), left);
}

}  // namespace
