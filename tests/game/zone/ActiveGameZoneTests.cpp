/*
 * Checks how a play area slides to a target in physics steps, and how it answers questions about
 * its borders. The first group of tests uses a zone built in code and drives it with single
 * physics steps or whole frames; the second loads zones from template files to see where their
 * bounds come from. Two kinds of box run through the tests: bounds stored once, and the current
 * boxes of the colliders, which move with the node.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsReflection.h"
#include "support/TestWorld.h"
#include "ZoneTestSupport.h"

namespace {

using Corvane::Gameplay::ActiveGameZone;
using Engine::Vec3;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ActiveGameZoneTest : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override { zone = Corvane::Testing::MakeZone(world, {0, 1, 0}); }
  // Exactly one physics step.
  void PhysicsStep() { world.Step(world.GetTime().fixedDeltaTime); }

  ActiveGameZone* zone = nullptr;
};

// Speed counts hundredths of a unit per physics step, so 100 moves 1 unit and 250 moves 2.5.
struct SlideCase {
  const char* name;
  float speed;
  Vec3 target;
  std::vector<Vec3> positions;  // after each physics step; the last one is the arrival
};

class ZoneSlideTest : public ActiveGameZoneTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(ZoneSlideTest, AdvancesSpeedHundredthsPerStepAndCallsBackOnceOnArrival) {
  const SlideCase& c = GetParam();
  zone->Setup(c.speed);
  int calls = 0;
  zone->MoveToPosition(c.target, [&] { ++calls; });
  for (size_t i = 0; i < c.positions.size(); ++i) {
    PhysicsStep();
    ExpectNear(zone->Node()->Position(), c.positions[i]);
    const bool arrived = i + 1 == c.positions.size();
    EXPECT_EQ(calls, arrived ? 1 : 0) << "after step " << i + 1;
    EXPECT_EQ(zone->IsMoving(), !arrived);
  }
  for (int i = 0; i < 3; ++i) PhysicsStep();
  EXPECT_EQ(calls, 1);
  ExpectNear(zone->Node()->Position(), c.target);
}

// Diagonal covers 5 units (3 along x, 4 along z) in two steps of 2.5, so the speed applies to the
// whole distance and not to each axis. The other two end on a shortened step, 0.5 and 0.2 units,
// which must land on the target without overshooting.
INSTANTIATE_TEST_SUITE_P(
    Slides, ZoneSlideTest,
    ::testing::Values(SlideCase{"Speed100", 100, {0, 1, 2.5f}, {{0, 1, 1}, {0, 1, 2}, {0, 1, 2.5f}}},
                      SlideCase{"Speed50", 50, {0, 1, 1.2f}, {{0, 1, 0.5f}, {0, 1, 1}, {0, 1, 1.2f}}},
                      SlideCase{"Diagonal", 250, {3, 1, 4}, {{1.5f, 1, 2}, {3, 1, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActiveGameZoneTest, SlideCarriesTheCharacterAndIgnoresTheFrameRate) {
  Engine::SceneNode* character = world.CreateNode("Character", zone->Node());
  character->SetLocalPosition({1, 0, 0});
  zone->Setup(50);
  // Five steps of 0.5 end at z 2.5, well short of the target. Movement counted per frame would
  // give 12 times 0.5, that is 6.
  zone->MoveToPosition({0, 1, 10}, nullptr);
  // 0.1 s of 120 Hz frames holds five physics steps.
  Frames(12);
  ExpectNear(zone->Node()->Position(), {0, 1, 2.5f}, 1e-4f);
  ExpectNear(character->Position(), {1, 1, 2.5f}, 1e-4f);
}

TEST_F(ActiveGameZoneTest, SecondMoveRedirectsWithItsOwnCallback) {
  zone->Setup(100);
  int first = 0, second = 0;
  zone->MoveToPosition({0, 1, 5}, [&] { ++first; });
  PhysicsStep();
  // The new slide starts from where the first one got to, z 1, and drops its callback: one step
  // back is z 0, the next z -1.
  zone->MoveToPosition({0, 1, -1}, [&] { ++second; });
  PhysicsStep();
  ExpectNear(zone->Node()->Position(), {0, 1, 0});
  PhysicsStep();
  ExpectNear(zone->Node()->Position(), {0, 1, -1});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(ActiveGameZoneTest, ArrivalCallbackMayStartTheNextSlide) {
  zone->Setup(100);
  int arrivals = 0;
  zone->MoveToPosition({0, 1, 1}, [&] {
    // This runs inside the zone's own step, so the zone must be done with the old slide before it
    // calls back; clearing its state afterwards would wipe out the slide started here.
    if (++arrivals == 1) zone->MoveToPosition({0, 1, 2}, [&] { ++arrivals; });
  });
  PhysicsStep();
  EXPECT_TRUE(zone->IsMoving());
  PhysicsStep();
  EXPECT_EQ(arrivals, 2);
  ExpectNear(zone->Node()->Position(), {0, 1, 2});
}

TEST_F(ActiveGameZoneTest, StoredBoundsStayWhileCurrentBoxesTravel) {
  // Border 10 x 2 x 20 around (0, 1, 0); inner border 6 x 2 x 12.
  ExpectNear(zone->MinBounds(), {-5, 0, -10});
  ExpectNear(zone->MaxBounds(), {5, 2, 10});
  EXPECT_EQ(zone->GetBounds(), Engine::Box3::FromMinMax({-5, 0, -10}, {5, 2, 10}));
  EXPECT_FLOAT_EQ(zone->GetYPosition(), 1.0f);

  ExpectNear(zone->GetClosestPointInside({1, 1, 2}), {1, 1, 2});
  // Each axis is clamped on its own: x 9 to 5, y -3 to 0, z 40 to 10.
  ExpectNear(zone->GetClosestPointInside({9, -3, 40}), {5, 0, 10});
  ExpectNear(zone->GetClosestPointInsideCharacterBorder({-8, 1, -7}), {-3, 1, -6});

  zone->Node()->SetPosition({0, 3, 30});
  // The stored box stays at z -10..10 although the node is now at z 30. The closest-point queries
  // below use the colliders instead, whose outer box is now y 2..4 and z 20..40, so the origin
  // maps to (0, 2, 20).
  EXPECT_EQ(zone->GetBounds(), Engine::Box3::FromMinMax({-5, 0, -10}, {5, 2, 10}));
  ExpectNear(zone->GetClosestPointInside({0, 0, 0}), {0, 2, 20});
  ExpectNear(zone->CharacterBounds().Min(), {-3, 2, 24});
  ExpectNear(zone->CharacterBounds().Max(), {3, 4, 36});
  ExpectNear(zone->GetClosestPointInsideCharacterBorder({10, 3, 30}), {3, 3, 30});
  EXPECT_FLOAT_EQ(zone->GetYPosition(), 3.0f);
}

TEST_F(ActiveGameZoneTest, PercentByZFallsByOneOverTheStoredDepth) {
  struct Case {
    float nodeZ, pointZ, percent;
  };
  // Stored depth 20.
  for (const Case& c : {Case{0, 0, 1}, Case{0, 10, 0.5f}, Case{0, 20, 0}, Case{0, -20, 2}, Case{0, 30, -0.5f},
                        Case{50, 50, 1}, Case{50, 60, 0.5f}}) {
    // The result is 1 - (pointZ - nodeZ) / 20, measured from the node's present position: node 50
    // and point 60 give 0.5. It is not clamped, so points behind the node exceed 1 and points
    // beyond the depth go negative. The x and y of the point do not count.
    zone->Node()->SetPosition({0, 1, c.nodeZ});
    EXPECT_FLOAT_EQ(zone->GetPercentOnGameZoneByZ({7, -2, c.pointZ}), c.percent) << c.nodeZ << " " << c.pointZ;
  }
}

TEST_F(ActiveGameZoneTest, PercentByZNeedsADepth) {
  ActiveGameZone* flat = Corvane::Testing::MakeZone(world, {0, 0, 0}, {10, 2, 0});
  // The stored depth is the divisor, so a zone of depth 0 has to throw instead of returning
  // infinity.
  EXPECT_THROW(flat->GetPercentOnGameZoneByZ({0, 0, 1}), Engine::InvalidOperationError);
}

TEST_F(ActiveGameZoneTest, RandomPointCoversTheInnerBorderAtGroundLevel) {
  Engine::Random::Global().Seed(7);
  zone->Node()->SetPosition({10, 7, 40});  // inner box x 7..13, z 34..46
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (int i = 0; i < 2000; ++i) {
    const Vec3 p = zone->GetRandomPointInsideCharacterBorder();
    // The height is exactly 0 even though the node stands at y 7: points lie on the ground, not at
    // the zone's height.
    ASSERT_EQ(p.y, 0.0f);
    ASSERT_TRUE(p.x >= 7 && p.x <= 13 && p.z >= 34 && p.z <= 46) << p.x << ", " << p.z;
    // The margins checked below, 0.1 of 6 units in x and 0.2 of 12 in z, are each a sixtieth of
    // the width. An even spread puts about 33 of the 2000 points in each, and the fixed seed keeps
    // the outcome repeatable.
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  }
  // Spread over the whole box, not a corner of it.
  EXPECT_LT(minX, 7.1f);
  EXPECT_GT(maxX, 12.9f);
  EXPECT_LT(minZ, 34.2f);
  EXPECT_GT(maxZ, 45.8f);
}

class ActiveGameZoneContent : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override {
    Engine::RegisterPhysicsContent();
    Engine::Assets::SetRootDirectory(Corvane::Testing::ZoneDataDir());
  }
  ActiveGameZone* Load(const char* path) {
    return Engine::Assets::LoadTemplate(path)->Instantiate()->GetComponent<ActiveGameZone>();
  }
};

TEST_F(ActiveGameZoneContent, BoundsLeftOutAreMeasuredFromTheBorder) {
  ActiveGameZone* zone = Load("Gameplay/ActiveGameZone");
  ExpectNear(zone->MinBounds(), {-5, 0, 20});
  ExpectNear(zone->MaxBounds(), {5, 2, 40});
  EXPECT_EQ(zone->GetBounds(), Engine::Box3::FromMinMax({-5, 0, 20}, {5, 2, 40}));
  EXPECT_EQ(zone->CharacterStartPosition(), zone->Node()->Find("StartPoint"));
  ExpectNear(zone->CharacterBounds().Min(), {-3, 0, 24});
  // The node is at z 30 and the measured depth is 20, so z 40 gives 1 - 10 / 20.
  EXPECT_FLOAT_EQ(zone->GetPercentOnGameZoneByZ({0, 0, 40}), 0.5f);
}

TEST_F(ActiveGameZoneContent, WrittenBoundsAreKept) {
  Engine::CapturingLogSink log;
  ActiveGameZone* zone = Load("Gameplay/ActiveGameZoneStoredBounds");
  ExpectNear(zone->MinBounds(), {-4, 0, 25});
  ExpectNear(zone->MaxBounds(), {4, 2, 41});
  // The depth comes from the written bounds, 41 - 25 = 16, so z 38 gives 1 - 8 / 16. The border's
  // depth of 20 would give 0.6.
  EXPECT_FLOAT_EQ(zone->GetPercentOnGameZoneByZ({0, 0, 38}), 0.5f);
  // The border still bounds the fight.
  ExpectNear(zone->GetClosestPointInside({9, 1, 30}), {5, 1, 30});
}

TEST_F(ActiveGameZoneContent, TemplateWithoutBordersFailsToLoad) {
  try {
    Engine::Assets::LoadTemplate("Gameplay/ZoneWithoutBorders");
    FAIL() << "a play area without borders loaded";
  } catch (const std::exception& e) {
    // Matching the text keeps an unrelated error, such as a file that cannot be found, from
    // passing as the expected refusal.
    EXPECT_THAT(e.what(), ::testing::HasSubstr("needs a borderCollider"));
  }
}

}  // namespace
