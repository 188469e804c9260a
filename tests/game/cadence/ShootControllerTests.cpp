// The enemy shooter's cadence, frame by frame at 1/64 s: bursts, intervals, recharges, the
// delayed launches and how a stop and a restart leave the burst.
#include <gtest/gtest.h>

#include <string>

#include "CadenceTestSupport.h"
#include "engine/core/Log.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Testing {
namespace {

using Frames_ = std::vector<uint64_t>;

struct TimelineCase {
  const char* name;
  uint32_t ammo;
  float recharge;
  bool singleAnimationForBurst;
  Frames_ attackFrames;  // shots, or bursts with one animation per burst
  size_t launches;       // launches seen by the end of frame 34
};

class ShootControllerTimeline : public CadenceTest, public ::testing::WithParamInterface<TimelineCase> {};

// Interval 4 frames, recharge as given, no launch delay.
TEST_P(ShootControllerTimeline, FollowsTheCadenceFrameByFrame) {
  const TimelineCase& c = GetParam();
  MakeEnemy({.ammo = c.ammo, .recharge = c.recharge, .singleAnimationForBurst = c.singleAnimationForBurst});
  Activate();
  Step(34);
  EXPECT_EQ(AttackFrames(), c.attackFrames);
  EXPECT_EQ(launcher->launches.size(), c.launches);
}

INSTANTIATE_TEST_SUITE_P(
    Cadence, ShootControllerTimeline,
    ::testing::Values(
        // The first burst comes one shot per frame (sentinel timer); frame 4 resets, the recharge
        // runs until its timer passes 8 frames' worth (frame 13 reaches it, frame 14 passes it),
        // then the shots are one interval apart.
        TimelineCase{"ShotAnimations", 3, 8 * CadenceTest::D, false, {1, 2, 3, 14, 18, 22, 33}, 7},
        TimelineCase{"BurstAnimations", 3, 8 * CadenceTest::D, true, {1, 14, 33}, 7},
        // No ammunition: every recharge ends in a burst start and an immediate reset.
        TimelineCase{"NoAmmo", 0, 8 * CadenceTest::D, true, {1, 11, 21, 31}, 0},
        // No recharge: the reset frame, one frame adding dt to 0, then the next burst.
        TimelineCase{"NoRecharge", 1, 0.0f, false, {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34}, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CadenceTest, IdleUntilTheEntityIsActivated) {
  MakeEnemy({});
  Step(20);
  EXPECT_FALSE(controller->IsShooting());
  EXPECT_TRUE(AttackFrames().empty());
  EXPECT_TRUE(launcher->launches.empty());
}

// A launch resumes the frame after its shot, after that frame's cadence step: the counter it
// passes already counts the next shot of a quick burst, and is 0 once the burst was reset.
TEST_F(CadenceTest, LaunchesPassTheCounterAndMultipliersOfTheirMoment) {
  MakeEnemy({});
  Activate();
  Step(1);
  entity->damageMultiplier = 2.0f;
  entity->speedMultiplier = 3.0f;
  Step(33);
  EXPECT_EQ(LaunchFrames(), (Frames_{2, 3, 4, 15, 19, 23, 34}));
  EXPECT_EQ(LaunchShots(), (std::vector<uint32_t>{2, 3, 0, 1, 2, 0, 1}));
  for (const auto& l : launcher->launches) {
    EXPECT_EQ(l.shotsCount, 3u);
    EXPECT_EQ(l.damageMultiplier, 2.0f);
    EXPECT_EQ(l.speedMultiplier, 3.0f);
  }
}

TEST_F(CadenceTest, LaunchWaitsTheShotDelay) {
  MakeEnemy({.delay = 2.5f * D});
  Activate();
  Step(14);
  // Decided in frames 1, 2, 3 and 14; each due 2.5 frames later, so in the third frame after.
  EXPECT_EQ(LaunchFrames(), (Frames_{4, 5, 6}));
  EXPECT_EQ(LaunchShots(), (std::vector<uint32_t>{0, 0, 0}));
  Step(3);
  EXPECT_EQ(LaunchFrames(), (Frames_{4, 5, 6, 17}));
  EXPECT_EQ(LaunchShots().back(), 1u);
}

enum class Stop { None, Deactivate, Die };

class ShootControllerStop : public CadenceTest, public ::testing::WithParamInterface<Stop> {};

// Three shots pending (delay 10 frames) when the entity leaves play: none of them is launched.
TEST_P(ShootControllerStop, PendingLaunchesCheckShootingForThemselves) {
  MakeEnemy({.delay = 10 * D});
  Activate();
  Step(3);
  ASSERT_TRUE(launcher->launches.empty());
  if (GetParam() == Stop::Deactivate) entity->Deactivate();
  if (GetParam() == Stop::Die) entity->OnDied();
  Step(20);
  if (GetParam() == Stop::None) {
    EXPECT_EQ(LaunchFrames(), (Frames_{11, 12, 13}));
  } else {
    EXPECT_FALSE(controller->IsShooting());
    EXPECT_EQ(controller->ShootingTimer(), Gameplay::Components::BaseShootController::TIMER_SENTINEL);
    EXPECT_TRUE(launcher->launches.empty());
    EXPECT_EQ(AttackFrames(), (Frames_{1, 2, 3}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cadence, ShootControllerStop, ::testing::Values(Stop::None, Stop::Deactivate, Stop::Die));

TEST_F(CadenceTest, RestartMidBurstFinishesItOneShotPerFrame) {
  MakeEnemy({});
  Activate();
  Step(14);  // the second burst's first shot
  entity->Deactivate();
  entity->Activate();
  Step(13);
  // The two shots left come at once, then the usual reset and recharge.
  EXPECT_EQ(AttackFrames(), (Frames_{1, 2, 3, 14, 15, 16, 27}));
}

TEST_F(CadenceTest, RestartDuringRechargeKeepsTheRechargeAndFiresTheBurstAtOnce) {
  MakeEnemy({});
  Activate();
  Step(8);  // four frames into the recharge
  entity->Deactivate();
  Step(5);
  EXPECT_EQ(controller->RechargingTimer(), 4 * D);
  entity->Activate();
  Step(10);
  EXPECT_EQ(AttackFrames(), (Frames_{1, 2, 3, 19, 20, 21}));
}

TEST_F(CadenceTest, SetupFixesTheLaunchersSideAndDirection) {
  {
    Engine::World::BuildScope scope(world);
    Engine::SceneNode* node = world.CreateNode("Enemy");
    node->SetLayer(5);
    node->SetRotation(Engine::Quat::Euler(0.0f, 90.0f, 0.0f));
    entity = node->AddComponent<CadenceEntity>();
    launcher = world.CreateNode("Launcher", node)->AddComponent<RecordingLauncher>();
    controller = node->AddComponent<Gameplay::Components::ShootController>();
    controller->SetEntity(entity);
    controller->SetLauncher(launcher);
    controller->SetShotsInterval(0.25f);
    controller->SetRechargingTime(2.0f);
    scope.Commit();
  }
  EXPECT_EQ(controller->CurrentShotsInterval(), 0.25f);
  EXPECT_EQ(controller->CurrentRechargingTime(), 2.0f);
  EXPECT_EQ(launcher->OwnerLayer(), 5);
  const auto expectDirection = [&] {
    const Engine::Vec3 d = launcher->Direction();
    EXPECT_NEAR(d.x, 1.0f, 1e-5f);
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    EXPECT_NEAR(d.z, 0.0f, 1e-5f);
  };
  expectDirection();
  controller->Node()->SetRotation(Engine::Quat::Identity());
  expectDirection();
}

TEST_F(CadenceTest, ValidationFillsEmptyReferencesAndLogsThem) {
  Engine::CapturingLogSink log;
  Engine::SceneNode* node = world.CreateNode("Enemy");
  auto* found = node->AddComponent<CadenceEntity>();
  auto* child = world.CreateNode("Launcher", node)->AddComponent<RecordingLauncher>();
  auto* shooter = node->AddComponent<Gameplay::Components::ShootController>();  // unset: its creation fails
  shooter->OnCheckContent();
  EXPECT_EQ(shooter->GetEntity(), found);
  EXPECT_EQ(shooter->Launcher(), child);
  EXPECT_TRUE(shooter->IsObjDirty());
  const std::string path = Utils::EngineExtensions::GetPathToGO(node);
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "<color=#1B8BB5>launcher has be setted for \"" + path + "\"</color> "), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "<color=#1B8BB5>entity has be setted for \"" + path + "\"</color> "), 1);

  // Filled references stay: a second pass logs nothing new.
  shooter->OnCheckContent();
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "has be setted"), 2);

  Engine::SceneNode* lonely = world.CreateNode("Lonely");
  lonely->AddComponent<CadenceEntity>();
  lonely->AddComponent<Gameplay::Components::ShootController>()->OnCheckContent();
  EXPECT_EQ(log.Count(Engine::LogLevel::Info,
                      "<color=F700F9>launcher must be setting \"" + Utils::EngineExtensions::GetPathToGO(lonely) + "\"</color> "),
            1);
}

}  // namespace
}  // namespace Corvane::Testing
