/*
 * Checks how enemies move: straight walking, patrols over way points, authored paths that begin
 * with activation or at a screen position, and the walking animation fed by that movement.
 * Components are mostly configured inside a BuildScope, so that their settings are in place at
 * Commit. Then Frames steps the world, 120 frames to a second, and the node's position is compared
 * with speed times time. WayPointsTest and PathTest share the construction of the patrol and of
 * the path.
 */
#include "EnemiesFixture.h"
#include "engine/tween/PathTweenComponent.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/enemies/motion/DirectMotionComponent.h"
#include "game/gameplay/enemies/motion/PathMotionComponent.h"
#include "game/gameplay/enemies/motion/WaitPathMotionComponent.h"
#include "game/gameplay/enemies/motion/WalkingAnimationController.h"
#include "game/gameplay/enemies/motion/WayPointsMotionController.h"

namespace Corvane::Testing {
namespace {

using namespace Gameplay::Enemies;

TEST_F(EnemiesTest, DirectMotionWalksTheFirstForwardAtHalfAUnitPerSecond) {
  Enemy* enemy = MakeEnemy({}, false);
  enemy->Node()->SetPosition({1, 0, 5});
  enemy->Node()->SetEulerAngles({0, 90, 0});  // forward is +x
  auto* motion = enemy->Node()->AddComponent<DirectMotionComponent>();
  EXPECT_FLOAT_EQ(motion->Speed(), 0.5f);
  // This frame lets the motion take its direction from the 90 degree turn; the rotation may only
  // be reset after it.
  Frames(1);
  enemy->Node()->SetEulerAngles({0, 0, 0});  // a later turn changes nothing
  const Engine::Vec3 start = enemy->Node()->Position();
  Frames(120);
  Engine::Vec3 moved = enemy->Node()->Position() - start;
  EXPECT_NEAR(moved.x, 0.5f, 0.011f);  // within one physics step of motion
  EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
  // The node has walked half a unit, yet MotionStarted stays false: this motion runs without
  // StartMotion.
  EXPECT_FALSE(motion->MotionStarted());

  FixedDamage big(100);  // the dead walk on until their node goes
  enemy->HitDamage(big);
  const float x = enemy->Node()->Position().x;
  // 24 frames are 0.2 s, so the walk covers about 0.1; asking for half of that leaves room for
  // physics steps.
  Frames(24);
  EXPECT_GT(enemy->Node()->Position().x, x + 0.05f);
}

class WayPointsTest : public EnemiesTest {
 protected:
  // Returns the patrol before any frame has run, so a test can still move the node or change how
  // its points are read before the motion starts.
  WayPointsMotionController* MakePatrol() {
    Engine::World::BuildScope scope(world);
    Engine::SceneNode* node = world.CreateNode("Patrol");
    // An odd angle, so that a path turning the node along its direction would show.
    node->SetEulerAngles({0, 30, 0});
    auto* motion = node->AddComponent<WayPointsMotionController>();
    // From the origin the node goes 4 along x and then 4 along z, both legs together in one
    // second.
    motion->SetWayPoints({{4, 0, 0}, {4, 0, 4}});
    motion->SetAllPathDuration(1.0f);
    scope.Commit();
    return motion;
  }
};

TEST_F(WayPointsTest, PatrolStartsBeforeTheFirstFrameAndLoopsWithoutTurning) {
  WayPointsMotionController* motion = MakePatrol();
  Engine::SceneNode* node = motion->Node();
  Frames(1);
  EXPECT_TRUE(motion->MotionStarted());
  EXPECT_TRUE(motion->PathTween().IsPlaying());
  float farthest = 0.0f;
  bool restarted = false;
  // One loop is 120 frames, so 130 are enough to see the second loop begin.
  for (int i = 0; i < 130; ++i) {
    Frames(1);
    farthest = std::max(farthest, node->Position().z);
    // Once at the last point, the next loop starts over from the first segment.
    restarted = restarted || (farthest > 3.9f && node->Position().x < 2.0f);
    EXPECT_NEAR(node->EulerAngles().y, 30.0f, 1e-3f);
  }
  EXPECT_GT(farthest, 3.9f);
  EXPECT_TRUE(restarted);
  EXPECT_TRUE(motion->PathTween().IsPlaying());
}

TEST_F(WayPointsTest, SecondStartAddsATweenAndDisablingKillsOnlyTheLatest) {
  WayPointsMotionController* motion = MakePatrol();
  Frames(1);
  Engine::Tween first = motion->PathTween();
  // A second start replaces the tween the controller remembers but does not stop the first one.
  // Disabling kills what PathTween returns, so the earlier tween runs on.
  motion->StartMotion();
  Engine::Tween second = motion->PathTween();
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  motion->SetEnabled(false);
  EXPECT_TRUE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
}

TEST_F(WayPointsTest, RelativePointsAreOffsetsFromWhereTheMotionStarts) {
  WayPointsMotionController* motion = MakePatrol();
  motion->SetPointsRelativeToStart(true);
  // Must be set before the first frame, when the motion reads its start. The points (4, 0, 0) and
  // (4, 0, 4) then become (14, 0, 20) and (14, 0, 24).
  motion->Node()->SetPosition({10, 0, 20});
  float farthestX = 0.0f;
  float farthestZ = 0.0f;
  for (int i = 0; i < 130; ++i) {  // one loop and a bit
    Frames(1);
    farthestX = std::max(farthestX, motion->Node()->Position().x);
    farthestZ = std::max(farthestZ, motion->Node()->Position().z);
  }
  EXPECT_NEAR(farthestX, 14.0f, 0.05f);
  // The loop may restart between two frames, so the last position seen can fall a little short of
  // 24, but must not pass it.
  EXPECT_GT(farthestZ, 23.85f);
  EXPECT_LE(farthestZ, 24.0f + 1e-4f);
}

class PathTest : public EnemiesTest {
 protected:
  // An enemy at the origin whose authored path runs to z = 10 in 2 s, linearly.
  Engine::PathTweenComponent* AddPath(Enemy* enemy, bool autoPlay) {
    // The fields below are filled in after the component is added, so callers keep a BuildScope
    // open around this call.
    auto* path = enemy->Node()->AddComponent<Engine::PathTweenComponent>();
    path->wayPoints = {{0, 0, 10}};
    path->duration = 2.0f;
    path->ease = Engine::Ease::Linear;
    path->loops = 0;
    path->autoPlay = autoPlay;
    return path;
  }
  float Z(Enemy* enemy) const { return enemy->Node()->Position().z; }
};

TEST_F(PathTest, ActivationRestartsThePathAndDeactivationLeavesItRunning) {
  Enemy* enemy = MakeEnemy({}, false);
  Engine::World::BuildScope scope(world);
  Engine::PathTweenComponent* path = AddPath(enemy, false);
  auto* motion = enemy->Node()->AddComponent<PathMotionComponent>();
  motion->SetEnemy(enemy);
  motion->SetPathTween(path);
  scope.Commit();
  // MaxSpeed equals the path's duration of 2 s, not its speed, which is 10 / 2 = 5 units per
  // second.
  EXPECT_FLOAT_EQ(motion->MaxSpeed(), 2.0f);
  Frames(12);
  EXPECT_FLOAT_EQ(Z(enemy), 0.0f);  // waits for its enemy
  enemy->Activate();
  Frames(120);
  EXPECT_NEAR(Z(enemy), 5.0f, 0.1f);
  enemy->Deactivate();
  // At 5 units per second these 60 frames add 2.5 to the 5 already covered, so the path did not
  // stop with its enemy.
  Frames(60);
  EXPECT_NEAR(Z(enemy), 7.5f, 0.1f);
  enemy->Activate();
  Frames(1);
  // One frame from the start is about 0.04; a path that had merely continued would be beyond 7.5.
  EXPECT_LT(Z(enemy), 0.2f);  // from the beginning again
  Frames(60);
  const float atDeath = Z(enemy);
  FixedDamage big(100);
  // Unlike deactivation, death stops the path where it is.
  enemy->HitDamage(big);
  Frames(60);
  EXPECT_FLOAT_EQ(Z(enemy), atDeath);
}

TEST_F(PathTest, EnemyAlreadyActiveAtCreationStartsAtOnce) {
  Enemy* enemy = MakeEnemy({}, false);
  // Activated before the motion exists, so the motion cannot rely on being told of the change and
  // has to look at the enemy's state when it starts.
  enemy->Activate();
  Engine::World::BuildScope scope(world);
  Engine::PathTweenComponent* path = AddPath(enemy, false);
  auto* motion = enemy->Node()->AddComponent<PathMotionComponent>();
  motion->SetEnemy(enemy);
  motion->SetPathTween(path);
  scope.Commit();
  Frames(60);
  EXPECT_NEAR(Z(enemy), 2.5f, 0.1f);
}

TEST_F(PathTest, PathValidationFillsEnemyAndPathWithTheirLogLines) {
  Engine::CapturingLogSink log;
  Enemy* enemy = MakeEnemy({}, false);
  enemy->Node()->SetName("Runner");
  Engine::World::BuildScope scope(world);
  AddPath(enemy, false);
  auto* motion = enemy->Node()->AddComponent<PathMotionComponent>();
  // Neither the enemy nor the path has been set, so the check has to find both on the motion's own
  // node.
  motion->OnCheckContent();
  scope.Commit();
  EXPECT_EQ(motion->GetEnemy(), enemy);
  EXPECT_NE(motion->PathTween(), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "<color=#1B8BB5>PathMotionComponent has be set for \"Runner\"</color> "), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Info,
                      "<color=#1B8BB5>Corvane::Gameplay::Enemies::PathMotionComponent has be setted for \"Runner\"</color> "),
            1);
}

TEST_F(PathTest, WaitingPathStartsAtTheThresholdAndDriftsAlongZ) {
  Enemy* enemy = MakeEnemy({}, false);
  Engine::World::BuildScope scope(world);
  Engine::PathTweenComponent* path = AddPath(enemy, false);
  path->wayPoints = {{0, 0, 0.0001f}};  // a path that stays put: only the drift moves it
  path->loops = -1;
  auto* motion = enemy->Node()->AddComponent<WaitPathMotionComponent>();
  motion->SetPathTween(path);
  motion->SetWaitPositionPercentOnScreen(0.7f);
  scope.Commit();
  // Just under the threshold of 0.7, so the motion keeps waiting.
  zone->percent = 0.69f;
  Frames(60);
  EXPECT_TRUE(motion->IsWait());
  EXPECT_NEAR(Z(enemy), 0.0f, 1e-3f);
  zone->percent = 0.7f;  // exactly the threshold
  Frames(1);
  EXPECT_FALSE(motion->IsWait());
  Frames(120);
  // The offset added at each update is the drift so far, which grows by 0.4 per second.
  EXPECT_NEAR(motion->Drift(), 0.4f, 0.01f);
  EXPECT_NEAR(Z(enemy), motion->Drift(), 0.01f);
  // Passing the threshold counts once: with the percentage back at 0 the drift still grows, 0.4 *
  // 1.5 s = 0.6 in all.
  zone->percent = 0.0f;  // never waits again
  Frames(60);
  EXPECT_NEAR(motion->Drift(), 0.6f, 0.01f);
}

TEST_F(PathTest, WalkingAnimationMeasuresFromTheOriginAndDecays) {
  Enemy* enemy = MakeEnemy({}, false);
  // The height is set before the first frame. As the controller measures from the origin, that
  // frame sees a jump of 3 units.
  enemy->Node()->SetPosition({0, 3, 0});
  Engine::World::BuildScope scope(world);
  Engine::PathTweenComponent* path = AddPath(enemy, false);
  auto* motion = enemy->Node()->AddComponent<PathMotionComponent>();
  motion->SetEnemy(enemy);
  motion->SetPathTween(path);
  auto* walking = enemy->Node()->AddComponent<WalkingAnimationController>();
  walking->SetAnimator(AnimatorOf(enemy));
  walking->SetMotionComponent(motion);
  walking->SetAnimationSpeedLerpFactor(0.5f);
  scope.Commit();
  Frames(1);
  // 3 units in one frame over a 2 s path, half of it kept by the smoothing.
  const float first = 3.0f * 120.0f / 2.0f * 0.5f;
  // 3 * 120 / 2 * 0.5 = 90. The node then stands still, so the smoothing halves the value per
  // frame: 45, then 22.5.
  EXPECT_NEAR(walking->LastSpeed().y, first, 1e-2f);
  EXPECT_NEAR(AnimatorOf(enemy)->GetFloat("SpeedY"), first, 1e-2f);
  Frames(1);
  EXPECT_NEAR(walking->LastSpeed().y, first / 2.0f, 1e-2f);
  Frames(1);
  EXPECT_NEAR(AnimatorOf(enemy)->GetFloat("SpeedY"), first / 4.0f, 1e-2f);
  EXPECT_FLOAT_EQ(AnimatorOf(enemy)->GetFloat("SpeedX"), 0.0f);
}

}  // namespace
}  // namespace Corvane::Testing
