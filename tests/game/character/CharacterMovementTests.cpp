// Moving by the joystick (the capped step and its carried-over remainder, the play area's
// border), the lean of the body, the walk to a point between chapters and the animation speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <cmath>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "engine/anim/Animator.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Characters::Character;
using Engine::Vec3;

// Moves a test character by a scripted finger or by a walk to a node, and compares its position,
// lean and animation speed with values worked out from the options and the fixed frame time. Most
// expectations rest on one quantity, speed times FRAME, the farthest the character gets in a
// frame. Joystick tests call Activate before Drag, since an inactive character ignores the finger.
// Walk tests leave the character inactive, because Activate cancels a walk. Drag and Lift run
// frames themselves, so positions read after them already include those frames.
constexpr float EPS = 1e-4f;

class CharacterMovementTest : public CharacterTest {};

TEST_F(CharacterMovementTest, AFastSwipeKeepsMovingAtMovementSpeedUntilTheRemainderIsUnderOneStep) {
  const Options o;
  Character* c = MakeCharacter(o);
  c->Activate();
  const float step = o.movementSpeed * FRAME;

  // Starts with the position before the swipe, so that the first difference taken below is the
  // step made during the drag itself.
  std::vector<float> xs{c->CurrentPosition().x};
  Drag(-1, 0, 2, 0);  // asks for 2 units in one frame
  EXPECT_NEAR(c->CurrentPosition().x, step, EPS);
  EXPECT_NEAR(c->DeltaPosition().x, 2 - step, EPS);
  xs.push_back(c->CurrentPosition().x);
  Lift();
  xs.push_back(c->CurrentPosition().x);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    xs.push_back(c->CurrentPosition().x);
  }

  // After the release every frame still takes one full step, until less than a step is left.
  std::vector<float> steps;
  for (size_t i = 1; i < xs.size(); ++i) steps.push_back(xs[i] - xs[i - 1]);
  // The first frame without movement splits the run: before it each step must be full, and after
  // it the character must not start again.
  const auto firstStill = std::find_if(steps.begin(), steps.end(), [](float s) { return std::fabs(s) < EPS; });
  ASSERT_NE(firstStill, steps.end());
  for (auto it = steps.begin(); it != firstStill; ++it) EXPECT_NEAR(*it, step, EPS);
  for (auto it = firstStill; it != steps.end(); ++it) EXPECT_NEAR(*it, 0.0f, EPS);
  // Just the first of these steps belongs to the drag. More than 40 steps within 2 units also
  // means that a step is under 0.05 units.
  EXPECT_GT(firstStill - steps.begin(), 40);  // most of the swipe came after the release

  EXPECT_LE(c->DeltaPosition().Length(), step + EPS);
  // Nothing of the swipe is lost: distance moved plus remainder is what the finger asked for. If a
  // step were 0.045, 44 steps would cover 1.98 and 0.02 would stay in DeltaPosition.
  EXPECT_NEAR(c->CurrentPosition().x + c->DeltaPosition().x, 2.0f, EPS);
  EXPECT_NEAR(c->CurrentPosition().z, 0.0f, EPS);
}

TEST_F(CharacterMovementTest, AnUncappedMoveFollowsTheFingerAndLeavesNoRemainder) {
  Options o;
  // High enough that one frame's step exceeds the swipe below, about 0.56 units long, so the cap
  // does not come into play.
  o.movementSpeed = 1000.0f;
  Character* c = MakeCharacter(o);
  c->Activate();
  Drag(0, 0, 0.5f, -0.25f);
  EXPECT_NEAR(c->CurrentPosition().x, 0.5f, EPS);
  EXPECT_NEAR(c->CurrentPosition().z, -0.25f, EPS);
  EXPECT_NEAR(c->DeltaPosition().Length(), 0.0f, EPS);
}

// One swipe that leads out of the play area. The expected end is start plus swipe, cut to the
// border on each axis: from (2.8, 5.8) a swipe of (1, 1) asks for (3.8, 6.8) and ends at (3, 6).
struct BorderCase {
  const char* name;
  float movementSpeed;
  Vec3 start;
  float dx, dz;  // the swipe
  Vec3 end;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of dumping its bytes.
void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.name; }

// CharacterTest is a plain fixture, so the parameter interface is added beside it to make GetParam
// and TEST_P work.
class CharacterBorderTest : public CharacterTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(CharacterBorderTest, ADirectionOutOfTheZoneStopsAtTheBorder) {
  const BorderCase& bc = GetParam();
  Options o;
  o.movementSpeed = bc.movementSpeed;
  o.startPosition = bc.start;
  Character* c = MakeCharacter(o);
  c->Activate();
  Drag(0, 0, bc.dx, bc.dz);
  Lift();
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    const Vec3 p = c->CurrentPosition();
    // Checked in each frame and not just at the end, because the carried-over remainder keeps
    // pushing towards the border after the release.
    ASSERT_LE(std::fabs(p.x), BORDER_X + EPS);
    ASSERT_LE(std::fabs(p.z), BORDER_Z + EPS);
  }
  const float step = o.movementSpeed * FRAME;
  // A capped character may come to rest up to one step short of the border. At speed 1000 a step
  // is larger than the whole area, so the tolerance is held to 1 unit; the exact landing is
  // checked by the uncapped border test below.
  EXPECT_NEAR(Vec3::Distance(c->CurrentPosition(), bc.end), 0.0f, std::min(step, 1.0f) + EPS);
}

// The last argument turns each case's name into the test's name, so names must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Character, CharacterBorderTest,
    ::testing::Values(BorderCase{"FastRight", 1000, {2.5f, 0, 0}, 2, 0, {BORDER_X, 0, 0}},
                      BorderCase{"CappedRight", 5, {2.5f, 0, 0}, 2, 0, {BORDER_X, 0, 0}},
                      BorderCase{"FastBack", 1000, {0, 0, -5.5f}, 0, -2, {0, 0, -BORDER_Z}},
                      BorderCase{"CappedCorner", 5, {2.8f, 0, 5.8f}, 1, 1, {BORDER_X, 0, BORDER_Z}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMovementTest, AnUncappedMoveOutOfTheZoneEndsExactlyOnTheBorder) {
  Options o;
  o.movementSpeed = 1000.0f;
  o.startPosition = {2.5f, 0, 0};
  Character* c = MakeCharacter(o);
  c->Activate();
  Drag(0, 0, 2, 0);
  // The swipe asks for 2.5 + 2 = 4.5, which is cut to 3 within the same frame.
  EXPECT_FLOAT_EQ(c->CurrentPosition().x, BORDER_X);
}

TEST_F(CharacterMovementTest, AnInactiveOrWalkingCharacterIgnoresTheJoystick) {
  Options o;
  o.movementSpeed = 1000.0f;
  Character* c = MakeCharacter(o);
  Drag(0, 0, 1, 0);  // inactive
  Lift();
  EXPECT_EQ(c->CurrentPosition(), o.startPosition);

  Engine::SceneNode* point = world.CreateNode("Point");
  point->SetPosition({0, 0, 2});
  c->Activate();
  // The order matters: called before Activate, the walk would be cancelled and the joystick would
  // move the character.
  c->MoveToPosition(point);  // an active character with a walk pending moves neither way
  Drag(0, 0, 1, 0);
  Lift();
  EXPECT_EQ(c->CurrentPosition(), o.startPosition);
  EXPECT_TRUE(c->IsMoveToPosition());
}

struct LeanCase {
  const char* name;
  float side;  // the direction's x
};

void PrintTo(const LeanCase& c, std::ostream* os) { *os << c.name; }

class CharacterLeanTest : public CharacterTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(CharacterLeanTest, AFullSidewaysMoveAimsAtTheMaximumButStopsAtHalfOfIt) {
  const Options o;
  Character* c = MakeCharacter(o);
  c->Activate();
  const float side = GetParam().side;
  const float half = o.rotationBodyFactorAngleMax * 0.5f;
  // Maps the angle from 0..360 to a signed one, so that a lean to the left reads as -15 and not
  // 345 and can be compared by its absolute value.
  auto yaw = [c] {
    const float e = c->ModelRootTransform()->EulerAngles().y;
    return e < 180.0f ? e : e - 360.0f;
  };

  std::vector<float> yaws;
  for (int i = 0; i < 50; ++i) {
    // A swipe centred on the origin whose direction has length 1. The frame that presses the
    // finger has no direction, so each round turns the body in one frame.
    Drag(-0.5f * side, 0, side, 0);
    yaws.push_back(yaw());
    Lift();
    EXPECT_NEAR(yaw(), yaws.back(), 1e-3f) << "a frame without direction turns nothing";
  }
  // The first frame moves a lerp step towards the full angle, not towards half of it.
  EXPECT_NEAR(yaws.front(), side * o.rotationBodyFactorAngleMax * FRAME * Character::BODY_TURN_RATE, EPS);
  // With the maximum at 30 degrees the lean is aimed at 30 but held at 15.
  for (float y : yaws) EXPECT_LE(std::fabs(y), half + 1e-3f);
  EXPECT_NEAR(yaws.back(), side * half, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Character, CharacterLeanTest, ::testing::Values(LeanCase{"Right", 1}, LeanCase{"Left", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WalkCase {
  const char* name;
  float distance;
  bool endsAtOnce;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class CharacterWalkTest : public CharacterTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(CharacterWalkTest, AWalkEndsInItsFirstFrameWithinTwoTenthsOfTheNode) {
  const Options o;
  Character* c = MakeCharacter(o);
  Engine::SceneNode* point = world.CreateNode("Point");
  // The start is the origin, so the distance is exact and the OnTheLimit case tests the boundary
  // itself without rounding.
  point->SetPosition(o.startPosition + Vec3{GetParam().distance, 0, 0});
  c->MoveToPosition(point);
  Frames(1);
  EXPECT_EQ(c->IsMoveToPosition(), !GetParam().endsAtOnce);
  // The test template's curve is 1 throughout: a walking frame covers speed x frame time.
  EXPECT_NEAR(c->CurrentPosition().x, GetParam().endsAtOnce ? 0.0f : o.speedMoveToPosition * FRAME, EPS);
}

// OnTheLimit shows that the limit is inclusive, and JustBeyond that 0.25 already counts as a walk.
INSTANTIATE_TEST_SUITE_P(Character, CharacterWalkTest,
                         ::testing::Values(WalkCase{"AtThePoint", 0, true}, WalkCase{"Close", 0.15f, true},
                                           WalkCase{"OnTheLimit", Character::DISTANCE_TO_END_MOVE_TO_POSITION, true},
                                           WalkCase{"JustBeyond", 0.25f, false}, WalkCase{"Far", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMovementTest, TheWalkFollowsTheCurveOverItsProgressAndStopsShortOfTheNode) {
  const Options o;
  Character* c = MakeCharacter(o);
  // Slow at the start, fast at the end, so the speed tells where on the curve the walk reads.
  c->SetMoveAnimationCurve(Engine::Curve::Linear(0, 0.5f, 1, 1.5f));
  Engine::SceneNode* point = world.CreateNode("Point");
  point->SetPosition({0, 0, 3});
  c->MoveToPosition(point);

  std::vector<float> z{c->CurrentPosition().z};
  // The bound of 200 frames turns a walk that does not end into a failed check below instead of a
  // hang.
  for (int i = 0; i < 200 && c->IsMoveToPosition(); ++i) {
    Frames(1);
    z.push_back(c->CurrentPosition().z);
  }
  ASSERT_FALSE(c->IsMoveToPosition());
  EXPECT_NEAR(z[1] - z[0], o.speedMoveToPosition * 0.5f * FRAME, EPS);
  // Every frame but the last moves by the curve at the progress made; the last only ends it.
  ASSERT_GE(z.size(), 3u);
  for (size_t i = 1; i + 1 < z.size(); ++i) {
    // The curve is read at the position before the step. At z = 1.5 the progress is 0.5 and the
    // curve gives 1, so the frame covers exactly speedMoveToPosition times FRAME.
    const float progress = z[i - 1] / 3.0f;
    EXPECT_NEAR(z[i] - z[i - 1], o.speedMoveToPosition * (0.5f + progress) * FRAME, EPS) << i;
  }
  EXPECT_EQ(z[z.size() - 1], z[z.size() - 2]);
  const float left = 3.0f - c->CurrentPosition().z;
  EXPECT_LE(left, Character::DISTANCE_TO_END_MOVE_TO_POSITION);
  // Before the last moving frame more than the limit was left, and that frame covers at most 1.5
  // times the walking speed, so the walk cannot end closer than this.
  EXPECT_GT(left, Character::DISTANCE_TO_END_MOVE_TO_POSITION - o.speedMoveToPosition * 1.5f * FRAME);
}

TEST_F(CharacterMovementTest, ActivateCancelsAPendingWalk) {
  Character* c = MakeCharacter();
  Engine::SceneNode* point = world.CreateNode("Point");
  point->SetPosition({0, 0, 3});
  c->MoveToPosition(point);
  Frames(5);
  // Makes sure the walk is still under way, otherwise the check after Activate would prove
  // nothing.
  ASSERT_TRUE(c->IsMoveToPosition());
  c->Activate();
  EXPECT_FALSE(c->IsMoveToPosition());
  const Vec3 stopped = c->CurrentPosition();
  Frames(5);
  EXPECT_EQ(c->CurrentPosition(), stopped);
}

TEST_F(CharacterMovementTest, TheAnimatorGetsTheMeasuredSpeedAsAFractionOfMovementSpeed) {
  Character* c = MakeCharacter();  // the test template does not smooth the speed
  Engine::Animator* animator = c->AnimationController()->GetAnimator();
  EXPECT_NEAR(animator->GetFloat("Speed"), 0.0f, EPS) << "the jump to the start point is no movement";
  c->Activate();
  Drag(0, 0, 2, 0);
  Lift();
  Frames(5);
  EXPECT_NEAR(animator->GetFloat("Speed"), 1.0f, EPS);
  // LastSpeed is in units per second, while the animator gets it divided by the movement speed: 5
  // / 5 = 1.
  EXPECT_NEAR(c->LastSpeed(), 5.0f, 1e-2f);
  Frames(60);
  EXPECT_NEAR(animator->GetFloat("Speed"), 0.0f, EPS);
}

TEST_F(CharacterMovementTest, TheAnimationSpeedIsSmoothedWithTheLastFramesSpeed) {
  Character* c = MakeCharacter();
  // The factor is the weight of the previous speed; the newly measured one gets the rest, here
  // 0.25.
  c->SetAnimationSpeedLerpFactor(0.75f);
  c->Activate();
  Drag(0, 0, 2, 0);  // the first step: measured 5 against a previous 0
  EXPECT_NEAR(c->LastSpeed(), 0.25f * 5.0f, 1e-2f);
  Frames(1);
  // The second frame blends 0.25 * 5 with 0.75 of the previous 1.25, which gives 2.1875.
  EXPECT_NEAR(c->LastSpeed(), 0.25f * 5.0f + 0.75f * 0.25f * 5.0f, 1e-2f);
  Lift();
}

}  // namespace
}  // namespace Corvane::Testing
