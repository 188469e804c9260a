#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Trail.h"

using namespace Engine;
using Corvane::Testing::ExpectVecNear;
using Corvane::Testing::RenderWorldTest;

namespace {

class TrailTest : public RenderWorldTest {
 protected:
  void SetUp() override {
    RenderWorldTest::SetUp();
    node = world.CreateNode("Bullet");
    trail = node->AddComponent<Trail>();
    trail->time = 0.5f;
    trail->minVertexDistance = 1.0f;
  }
  // One frame per step, the node moving `step` along x before each.
  void Move(int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      node->Translate({step, 0, 0});
      Frames(1);
    }
  }
  std::vector<float> Xs() const {
    std::vector<float> xs;
    for (const TrailPoint& p : trail->Points()) xs.push_back(p.position.x);
    return xs;
  }
  SceneNode* node = nullptr;
  Trail* trail = nullptr;
};

TEST_F(TrailTest, PointsAreDroppedOnceTheNodeHasMovedFarEnough) {
  Frames(1);
  Move(9, 0.4f);  // 0.4 a frame, 1 between points: every third frame
  std::vector<float> xs = Xs();
  ASSERT_EQ(xs.size(), 4u);
  const float expected[] = {0.0f, 1.2f, 2.4f, 3.6f};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f);
  EXPECT_NEAR(trail->HeadPosition().x, 3.6f, 1e-4f);
}

TEST_F(TrailTest, ALongRunKeepsTheNewestPointsInOrder) {
  // Two seconds of a point a frame: old points go and new ones come, frame after frame.
  Move(240, 1.0f);
  std::vector<float> xs = Xs();
  ASSERT_EQ(xs.size(), 60u);
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], 181.0f + static_cast<float>(i)) << "point " << i;
  EXPECT_FLOAT_EQ(trail->GetPosition(59).x, 240.0f);
  EXPECT_THROW(trail->GetPosition(60), IndexOutOfRangeError);
}

TEST_F(TrailTest, ATrailBesideAParticleSystemRecordsWhateverTheSystemDoes) {
  // A bolt's streak: the particle system on the node records the trail in its own step; the
  // trail must go on when that system is switched off or gone.
  SceneNode* bolt = world.CreateNode("Bolt");
  bolt->SetActive(false);
  auto* glow = bolt->AddComponent<ParticleEmitter>();
  glow->emission.ratePerSecond = 0.0f;
  auto* streak = bolt->AddComponent<Trail>();
  streak->time = 0.5f;
  streak->minVertexDistance = 1.0f;
  bolt->SetActive(true);
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      bolt->Translate({1.0f, 0, 0});
      Frames(1);
    }
  };
  run(3);
  EXPECT_EQ(streak->PositionCount(), 3);
  glow->SetEnabled(false);
  run(3);
  EXPECT_EQ(streak->PositionCount(), 6) << "the system switched off";
  glow->SetEnabled(true);
  run(3);
  EXPECT_EQ(streak->PositionCount(), 9);
  world.DestroyNow(glow);
  run(3);
  ASSERT_EQ(streak->PositionCount(), 12) << "the system gone";
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(streak->GetPosition(i).x, static_cast<float>(i + 1));
}

TEST_F(TrailTest, PointsExpireAfterTheirTime) {
  Move(120, 1.0f);  // a point every frame for a second
  EXPECT_EQ(trail->PositionCount(), 60) << "only the last half second";
  const auto& points = trail->Points();
  EXPECT_LT(points.front().position.x, points.back().position.x) << "oldest first";
  EXPECT_FLOAT_EQ(trail->AgeFraction(points.back()), 0.0f);
  EXPECT_GT(trail->AgeFraction(points.front()), 0.95f);

  Seconds(0.25f);  // resting: nothing new, the old half goes
  EXPECT_EQ(trail->PositionCount(), 30);
  Seconds(0.25f);
  EXPECT_EQ(trail->PositionCount(), 0);
  EXPECT_TRUE(node->ActiveSelf()) << "no autodestruct asked for";
}

TEST_F(TrailTest, NotEmittingDropsNothingWhileOldPointsExpire) {
  Move(3, 1.0f);
  trail->emitting = false;
  Move(3, 1.0f);
  EXPECT_EQ(trail->PositionCount(), 3);
  Seconds(0.5f);
  EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(TrailTest, ClearStartsAFreshTrailWhereTheNodeIsNext) {
  Move(5, 1.0f);
  trail->Clear();
  EXPECT_EQ(trail->PositionCount(), 0);
  node->SetPosition({100, 0, 0});  // a pooled bullet back at its launcher
  node->Translate({0.2f, 0, 0});
  Frames(1);
  EXPECT_EQ(Xs(), std::vector<float>{100.2f}) << "no streak from the old position";
}

TEST_F(TrailTest, AutodestructRemovesTheNodeOnceTheTrailRunsOut) {
  trail->autodestruct = true;
  Ref<SceneNode> ref = node;
  Move(5, 1.0f);
  Seconds(0.4f);  // resting, the last points still alive
  ASSERT_TRUE(ref);
  Seconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(TrailTest, AutodestructWaitsForATrailToHaveBeenDrawn) {
  trail->autodestruct = true;
  trail->emitting = false;
  Ref<SceneNode> ref = node;
  Seconds(1.0f);
  ASSERT_TRUE(ref) << "never emitted";

  trail->emitting = true;
  Move(2, 1.0f);
  trail->Clear();  // like a bullet's trail switched off on hit
  trail->emitting = false;
  Seconds(1.0f);
  EXPECT_TRUE(ref) << "a cleared trail has not run out";
}

TEST_F(TrailTest, WidthColourAndBoundsFollowTheSettings) {
  trail->widthCurve = Curve::Linear(0, 1, 1, 0);
  trail->widthMultiplier = 2.0f;
  trail->colorGradient = Gradient(Rgba::Red(), Rgba::Blue());
  EXPECT_FLOAT_EQ(trail->WidthAt(0.25f), 1.5f);
  EXPECT_EQ(trail->ColorAt(0.5f), Rgba(0.5f, 0, 0.5f, 1));

  Move(4, 1.0f);
  Box3 bounds = trail->WorldBounds();
  EXPECT_NEAR(bounds.Min().x, 1.0f - 1.0f, 1e-4f);  // first point 1, widest half width 1
  EXPECT_NEAR(bounds.Max().x, 4.0f + 1.0f, 1e-4f);
  EXPECT_THROW(trail->GetPosition(4), IndexOutOfRangeError);
}

TEST_F(TrailTest, ValidationRefusesNegativeSettings) {
  trail->time = -1.0f;
  EXPECT_THROW(trail->OnCheckContent(), ArgumentOutOfRangeError);
  trail->time = 1.0f;
  trail->minVertexDistance = -0.1f;
  EXPECT_THROW(trail->OnCheckContent(), ArgumentOutOfRangeError);
}

}  // namespace
