/*
 * Checks what the physics world answers to rays and sphere overlaps, and the bounds and closest
 * points that colliders report themselves. The ray tests mostly share one stack of three colliders
 * built by the fixture, and tell them apart by layer, trigger flag and distance. Most queries run
 * without a step before them, so the answers have to come from the nodes as they are at that
 * moment. The geometry cases at the end run one test body over a box, a sphere and a capsule, each
 * under its own rotation or scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/SphereShape.h"
#include "PhysicsTest.h"

using namespace Engine;
using Corvane::Testing::PhysicsTest;

namespace {

constexpr float EPS = 1e-4f;

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = EPS) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

constexpr int GROUND = 10;
constexpr int ENEMY = 9;

// Looking down the y axis from (0, 10, 0): a trigger box (top at 4.5), an enemy sphere (top at
// 2.5) and the ground (top at 0), stacked.
class RaycastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Built from the bottom up, the reverse of the order a downward ray meets them, so an answer
    // in creation order cannot pass for nearest first.
    SceneNode* g = Node("ground", {0, -0.5f, 0});
    g->SetLayer(GROUND);
    ground = g->AddComponent<BoxShape>(Vec3(10, 1, 10));
    SceneNode* e = Node("enemy", {0, 2, 0});
    e->SetLayer(ENEMY);
    enemy = e->AddComponent<SphereShape>(0.5f);
    volume = Node("volume", {0, 4, 0})->AddComponent<BoxShape>(Vec3::One());
    volume->SetIsTrigger(true);
  }
  // The direction has length 2 on purpose: distances are still expected in world units, so the
  // volume's top is 10 - 4.5 = 5.5 away, not 2.75.
  std::optional<RayHit> Down(float maxDistance, LayerSet mask, TriggerQuery triggers) {
    return Physics().Raycast({0, 10, 0}, {0, -2, 0}, maxDistance, mask, triggers);
  }
  BoxShape* ground = nullptr;
  SphereShape* enemy = nullptr;
  BoxShape* volume = nullptr;
};

TEST_F(RaycastTest, NearestHitOnTheLayersAsked) {
  struct Case {
    const char* name;
    float maxDistance;
    LayerSet mask;
    TriggerQuery triggers;
    const char* hit;  // nullptr: a miss
    float distance;
  };
  // The enemy's top is 10 - 2.5 = 7.5 away. The limits 7.4 and 7.5 sit on either side of that, and
  // a hit at exactly the maximum distance counts.
  const Case cases[] = {
      {"everything", INFINITY, LayerSet::All(), TriggerQuery::Include, "volume", 5.5f},
      {"no triggers", INFINITY, LayerSet::All(), TriggerQuery::Ignore, "enemy", 7.5f},
      {"ground only", INFINITY, LayerSet::Of(GROUND), TriggerQuery::Include, "ground", 10.0f},
      {"enemy masked out", INFINITY, LayerSet::All().Without(ENEMY), TriggerQuery::Ignore, "ground", 10.0f},
      {"too short", 7.4f, LayerSet::All(), TriggerQuery::Ignore, nullptr, 0},
      {"just long enough", 7.5f, LayerSet::All(), TriggerQuery::Ignore, "enemy", 7.5f},
      {"empty mask", INFINITY, LayerSet::None(), TriggerQuery::Include, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = Down(c.maxDistance, c.mask, c.triggers);
    if (c.hit == nullptr) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    // The lines below read the hit, so a miss has to end the test here.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->Node()->Name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, EPS);
    ExpectNear(hit->point, {0, 10 - c.distance, 0});
    ExpectNear(hit->normal, Vec3::Up());
  }
}

TEST_F(RaycastTest, AllHitsComeNearestFirst) {
  // With no mask or trigger argument the trigger volume is still expected among the hits.
  auto hits = Physics().RaycastEveryHit({0, 10, 0}, Vec3::Down());
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, volume);
  EXPECT_EQ(hits[1].collider, enemy);
  EXPECT_EQ(hits[2].collider, ground);
  EXPECT_NEAR(hits[2].distance, 10.0f, EPS);
}

TEST_F(RaycastTest, SeesCollidersMovedSinceTheLastStep) {
  Steps(1);
  // No step follows the move. The enemy's top is now at 6.5, so the ray meets it after 3.5; a
  // position kept from the step would give 7.5.
  enemy->Node()->SetPosition({0, 6, 0});
  auto hit = Down(INFINITY, LayerSet::All(), TriggerQuery::Ignore);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, enemy);
  EXPECT_NEAR(hit->distance, 3.5f, EPS);

  // Switching off must show at once too, which leaves the ground as the nearest solid collider.
  enemy->SetEnabled(false);
  hit = Down(INFINITY, LayerSet::All(), TriggerQuery::Ignore);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, ground);
}

TEST_F(RaycastTest, ARayFromInsideAColliderPassesOutOfIt) {
  // The ray starts at the enemy's centre. The enemy gives no hit, neither at distance 0 nor where
  // the ray leaves it, and the ground's top is 2 below.
  auto hit = Physics().Raycast({0, 2, 0}, Vec3::Down());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, ground);
  EXPECT_NEAR(hit->distance, 2.0f, EPS);
}

TEST_F(PhysicsTest, RaysMeetTheSidesAndEndsOfCapsules) {
  // A capsule lying along x: cylinder from x = -1.5 to 1.5, radius 0.5.
  auto* capsule = Node("c")->AddComponent<CapsuleShape>(0.5f, 4.0f, CapsuleDirection::X);
  struct Case {
    Vec3 origin, direction;
    float distance;
    Vec3 normal;
  };
  // The height of 4 includes the caps, so the tips are at x = -2 and 2, and the ray from -10
  // travels 8. At z = 0.3 the surface is sqrt(0.25 - 0.09) = 0.4 high, giving 5 - 0.4 = 4.6 and
  // the normal (0, 0.4, 0.3) / 0.5.
  const Case cases[] = {
      {{1, 5, 0}, {0, -1, 0}, 4.5f, {0, 1, 0}},      // the side
      {{-10, 0, 0}, {1, 0, 0}, 8.0f, {-1, 0, 0}},    // the far end cap
      {{1.5f, 5, 0.3f}, {0, -1, 0}, 4.6f, {0, 0.8f, 0.6f}},  // the rounded edge
  };
  for (const Case& c : cases) {
    auto hit = Physics().Raycast(c.origin, c.direction);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, capsule);
    EXPECT_NEAR(hit->distance, c.distance, EPS);
    ExpectNear(hit->normal, c.normal);
  }
  // Just past the tip at 2. If the height left out the caps, the capsule would reach 2.5 and this
  // ray would hit.
  EXPECT_FALSE(Physics().Raycast({2.1f, 5, 0}, {0, -1, 0}).has_value());
}

TEST_F(PhysicsTest, SphereOverlapFindsExactlyWhatTouchesItInCreationOrder) {
  // Created far, near, middle: the answer keeps that order.
  auto* far = Node("far", {0, 0, 1.4f})->AddComponent<SphereShape>(0.5f);  // surface 0.9 away
  auto* near = Node("near", {0.2f, 0, 0})->AddComponent<SphereShape>(0.1f);
  auto* capsule = Node("capsule", {0, -1.2f, 0})->AddComponent<CapsuleShape>(0.25f, 3.0f, CapsuleDirection::X);
  // A box turned 45 degrees whose bounding box reaches into the probe but whose nearest face,
  // 1.197 from the centre, does not.
  SceneNode* turned = Node("turned", {1.2f, 1.2f, 0});
  turned->SetEulerAngles({0, 0, 45});
  turned->AddComponent<BoxShape>(Vec3::One());
  auto* trigger = Node("trigger", {-0.5f, 0, 0})->AddComponent<SphereShape>(0.1f);
  trigger->SetIsTrigger(true);
  // Its surface is 0.4 from the probe's centre, well within reach, so only the mask keeps it out.
  // The layer is set after the collider was added and must still count.
  Node("masked", {0, 0.5f, 0})->AddComponent<SphereShape>(0.1f)->Node()->SetLayer(3);

  LayerSet mask = LayerSet::All().Without(3);
  EXPECT_EQ(Physics().SphereOverlap(Vec3::Zero(), 1.0f, mask),
            (std::vector<Collider*>{far, near, capsule, trigger}));
  EXPECT_EQ(Physics().SphereOverlap(Vec3::Zero(), 1.0f, mask, TriggerQuery::Ignore),
            (std::vector<Collider*>{far, near, capsule}));
  // The smaller probe stops short of the far sphere, 0.9 away, and of the capsule, 1.2 - 0.25 =
  // 0.95 away.
  EXPECT_EQ(Physics().SphereOverlap(Vec3::Zero(), 0.85f, mask), (std::vector<Collider*>{near, trigger}));
}

// --- bounds and closest points ------------------------------------------------------------------

struct GeometryCase {
  // Also the suffix of the generated test's name, so it must be unique and made of characters
  // gtest accepts there.
  const char* name;
  // Sets up the two nodes and adds the collider to the second. A plain function pointer, so the
  // lambdas passed here cannot capture anything.
  Collider* (*make)(SceneNode* parent, SceneNode* node);
  Vec3 boundsCenter, boundsExtents;
  std::vector<std::pair<Vec3, Vec3>> closest;  // point -> nearest point of the collider
};

class GeometryTest : public PhysicsTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryTest, BoundsAndClosestPointsFollowRotationAndScale) {
  const GeometryCase& c = GetParam();
  SceneNode* parent = Node("parent");
  SceneNode* node = Node("node", {}, parent);
  // Bounds and closest points are read with no step in between, so they must follow the transforms
  // just set.
  Collider* collider = c.make(parent, node);
  Box3 bounds = collider->Bounds();
  ExpectNear(bounds.center, c.boundsCenter);
  ExpectNear(bounds.extents, c.boundsExtents);
  for (const auto& [point, expected] : c.closest) {
    SCOPED_TRACE(::testing::Message() << point.x << " " << point.y << " " << point.z);
    ExpectNear(collider->ClosestPoint(point), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GeometryTest,
    ::testing::Values(
        // Size (2, 1, 1), centre (0, 0.5, 0) on a node at (1, 0, 0) turned 90 degrees about up
        // (its x axis now points along world -z) and stretched twice along y: a box of half
        // sizes (0.5, 1, 1) around (1, 1, 0).
        GeometryCase{"box",
                     [](SceneNode*, SceneNode* n) -> Collider* {
                       // The scale stretches the centre's offset as well, 0.5 * 2 = 1. Points
                       // outside are clamped to the box on each axis, (1, 5, 3) to (1, 2, 1); the
                       // last one is inside and comes back unchanged.
                       n->SetPosition({1, 0, 0});
                       n->SetEulerAngles({0, 90, 0});
                       n->SetLocalScale({1, 2, 1});
                       return n->AddComponent<BoxShape>(Vec3(2, 1, 1), Vec3(0, 0.5f, 0));
                     },
                     {1, 1, 0},
                     {0.5f, 1, 1},
                     {{{5, 1, 0}, {1.5f, 1, 0}}, {{1, 5, 3}, {1, 2, 1}}, {{1.2f, 1.5f, -0.5f}, {1.2f, 1.5f, -0.5f}}}},
        // Radius 0.5 at (0, 0, 1) under a parent scaled (1, 3, 2): the largest factor makes the
        // radius 1.5, and the centre moves to (0, 0, 2).
        GeometryCase{"sphere",
                     [](SceneNode* p, SceneNode* n) -> Collider* {
                       // Only the parent is scaled, so its factors have to reach the collider
                       // through the child. From (0, 0, 10) the nearest surface point is at z = 2
                       // + 1.5 = 3.5.
                       p->SetLocalScale({1, 3, 2});
                       return n->AddComponent<SphereShape>(0.5f, Vec3(0, 0, 1));
                     },
                     {0, 0, 2},
                     {1.5f, 1.5f, 1.5f},
                     {{{0, 0, 10}, {0, 0, 3.5f}}, {{3, 0, 2}, {1.5f, 0, 2}}, {{0.5f, 0.5f, 2}, {0.5f, 0.5f, 2}}}},
        // Radius 0.5, height 3 along x, on a node turned 90 degrees about forward (x onto y) and
        // stretched twice along x: height 6, so the end-sphere centres sit at y = -2.5 and 2.5.
        GeometryCase{"capsule",
                     [](SceneNode*, SceneNode* n) -> Collider* {
                       // The stretch runs along the capsule's own axis, so the radius stays 0.5.
                       // The tips reach y = 3, and the point (2, 1, 0) beside the cylinder moves
                       // straight in to x = 0.5.
                       n->SetEulerAngles({0, 0, 90});
                       n->SetLocalScale({2, 1, 1});
                       return n->AddComponent<CapsuleShape>(0.5f, 3.0f, CapsuleDirection::X);
                     },
                     {0, 0, 0},
                     {0.5f, 3, 0.5f},
                     {{{0, 10, 0}, {0, 3, 0}}, {{2, 1, 0}, {0.5f, 1, 0}}, {{0.2f, 2, 0}, {0.2f, 2, 0}}}}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

}  // namespace
