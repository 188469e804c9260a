/*
 * Checks a camera that keeps an offset to a target node and follows it frame by frame.
 * SetupPosition gives the start position; SetTarget then moves the camera there and measures the
 * offset, so it has to come second. After that each frame places the camera from the target's
 * movement, with a share of the z travel that depends on the loaded template.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Errors.h"
#include "game/core/FollowCamera.h"
#include "support/TestWorld.h"
#include "ZoneTestSupport.h"

namespace {

using Corvane::Core::FollowCamera;
using Engine::Vec3;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class FollowCameraTest : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override { Engine::Assets::SetRootDirectory(Corvane::Testing::ZoneDataDir()); }

  FollowCamera* Load(const char* path) {
    FollowCamera* camera = Engine::Assets::LoadTemplate(path)->Instantiate()->GetComponent<FollowCamera>();
    camera->Node()->SetPosition({5, 5, 5});  // wherever the menu left it
    camera->SetupPosition(START);
    return camera;
  }

  static constexpr Vec3 START{0, 10, -8};
  // This initializer runs while the test object is constructed; it can use `world` because the
  // base class is built first.
  Engine::SceneNode* target = world.CreateNode("Zone");
};

TEST_F(FollowCameraTest, SetTargetReturnsToTheStartAndKeepsTheOffsetFromThere) {
  FollowCamera* camera = Load("Core/FollowCameraFull");
  EXPECT_EQ(camera->ThisTransform(), camera->Node());
  EXPECT_FALSE(camera->IsFollow());
  target->SetPosition({0, 1, 2});
  camera->SetTarget(target);
  EXPECT_TRUE(camera->IsFollow());
  ExpectNear(camera->Node()->Position(), START);
  // The offset is start minus target: (0, 10, -8) - (0, 1, 2). When the target moves to (2, 3,
  // 12), adding it gives (2, 12, 2).
  ExpectNear(camera->TargetOffset(), {0, 9, -10});

  target->SetPosition({2, 3, 12});
  Frames(1);
  ExpectNear(camera->Node()->Position(), {2, 12, 2});

  // A second SetTarget (the level starting) takes the offset anew, from the start position.
  camera->SetTarget(target);
  ExpectNear(camera->Node()->Position(), START);
  ExpectNear(camera->TargetOffset(), {-2, 7, -20});
  Frames(1);
  ExpectNear(camera->Node()->Position(), START);
}

struct FactorCase {
  const char* path;
  float cameraTravel;  // when the target travels 10 along z
};

class FollowFactorTest : public FollowCameraTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(FollowFactorTest, FollowsThatShareOfTheTargetsZTravelButAllOfXAndY) {
  FollowCamera* camera = Load(GetParam().path);
  target->SetPosition({0, 1, 2});
  camera->SetTarget(target);
  Frames(1);
  const Vec3 before = camera->Node()->Position();
  target->SetPosition({4, -1, 12});
  Frames(1);
  // The target moves by (4, -2, 10), and only the z part is scaled: 10 stays 10 for the full
  // template and becomes 5 for the half one.
  ExpectNear(camera->Node()->Position() - before, {4, -2, GetParam().cameraTravel});
}

INSTANTIATE_TEST_SUITE_P(Factors, FollowFactorTest,
                         ::testing::Values(FactorCase{"Core/FollowCameraFull", 10}, FactorCase{"Core/FollowCameraHalf", 5}),
                         [](const auto& info) { return info.index == 0 ? std::string("Full") : std::string("Half"); });

TEST_F(FollowCameraTest, StopsWhereItIsWhenFollowingIsOffOrTheTargetIsGone) {
  FollowCamera* camera = Load("Core/FollowCameraFull");
  camera->SetTarget(target);
  target->SetPosition({0, 0, 3});
  Frames(1);
  const Vec3 frozen = camera->Node()->Position();
  camera->SetIsFollow(false);
  target->SetPosition({0, 0, 30});
  Frames(2);
  ExpectNear(camera->Node()->Position(), frozen);

  camera->SetIsFollow(true);
  world.Destroy(target);
  Frames(2);
  // No frame ran between switching following back on and destroying the target, so the camera
  // still catches up once, to 30 - 8 = 22, and then stays there.
  ExpectNear(camera->Node()->Position(), {0, 10, 22});
  EXPECT_THROW(camera->SetTarget(nullptr), Engine::ArgumentError);
}

}  // namespace
