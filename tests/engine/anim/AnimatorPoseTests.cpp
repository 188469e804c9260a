// What an animator writes: transforms of child nodes, material values, root motion, and when it
// does not write (disabled, paused game time).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace Engine;
using Corvane::Testing::AnimatorTest;
using Corvane::Testing::FakeMaterial;
using Corvane::Testing::MakeClip;

namespace {

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  // Compares component by component, not by distance. A NaN makes its comparison false, so a
  // broken vector ends up in the failure branch and is printed.
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The only state, so the animator starts in it, at normal speed. With loop false the clip stops at
// its end and holds the last frame.
std::shared_ptr<AnimationGraph> OneState(std::shared_ptr<const AnimationClip> clip, bool loop) {
  auto c = std::make_shared<AnimationGraph>();
  c->AddState("Main", std::move(clip), 1.0f, loop);
  return c;
}

// "Main" plays the clip; the trigger "Stop" leads at once to the empty state "Still".
std::shared_ptr<AnimationGraph> WithStillState(std::shared_ptr<const AnimationClip> clip) {
  // "Main" was the first state added, hence index 0 in the AddTransition call below. The trigger
  // is declared before the condition that names it. No exit time is set, so the trigger alone
  // decides when "Main" is left.
  auto c = OneState(std::move(clip), true);
  c->AddParameter("Stop", AnimatorParameterType::Trigger);
  int still = c->AddState("Still", nullptr);
  AnimatorTransition t;
  t.destination = still;
  t.conditions = {c->MakeCondition("Stop", AnimatorConditionMode::If)};
  c->AddTransition(0, t);
  return c;
}

using PoseTest = AnimatorTest;

TEST_F(PoseTest, CurvesDriveTheNodesTheirPathsNameAtKnownTimes) {
  SceneNode* head = world.CreateNode("Head", body);
  // Only the head's y rotation has a curve. The x angle set here must come through unchanged,
  // which shows that an animated axis does not reset the others.
  head->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
  auto clip = MakeClip("Move", 1.0f);
  clip->AddCurve("Body", AnimatedProperty::Position, 1, Curve::Linear(0, 0, 1, 2));
  clip->AddCurve("Body/Head", AnimatedProperty::Rotation, 1, Curve::Linear(0, 0, 1, 90));
  // An empty path names the animator's own node; the other paths are relative to it.
  clip->AddCurve("", AnimatedProperty::Scale, 0, Curve::Linear(0, 1, 1, 3));
  AddAnimator(OneState(clip, true));

  // A quarter into the clip: position 2 * 0.25 = 0.5, rotation 90 * 0.25 = 22.5 and scale 1 + 2 *
  // 0.25 = 1.5.
  world.Step(0.25f);
  EXPECT_TRUE(Near(body->LocalPosition(), {0.0f, 0.5f, 0.0f}));
  EXPECT_TRUE(Near(head->LocalEulerAngles(), {10.0f, 22.5f, 0.0f}, 1e-3f));
  EXPECT_TRUE(Near(actor->LocalScale(), {1.5f, 1.0f, 1.0f}));

  Frames(4, 0.25f);  // one whole loop later: the same pose
  EXPECT_TRUE(Near(body->LocalPosition(), {0.0f, 0.5f, 0.0f}));
  EXPECT_TRUE(Near(head->LocalEulerAngles(), {10.0f, 22.5f, 0.0f}, 1e-3f));
  EXPECT_TRUE(Near(actor->LocalScale(), {1.5f, 1.0f, 1.0f}));
}

TEST_F(PoseTest, OnlyAnimatedValuesAreWrittenAndLeftOnesReturnToRest) {
  // Set before the animator is added, so 3 is the rest value of y that the test expects back
  // later.
  body->SetLocalPosition({0.0f, 3.0f, 0.0f});
  auto clip = MakeClip("Lift", 1.0f);
  clip->AddCurve("Body", AnimatedProperty::Position, 1, Curve::Constant(0, 1, 8));
  Animator* animator = AddAnimator(WithStillState(clip));

  world.Step(0.125f);
  EXPECT_TRUE(Near(body->LocalPosition(), {0.0f, 8.0f, 0.0f}));
  body->SetLocalPosition({7.0f, 8.0f, 0.0f});  // game code owns x
  // The curve drives y alone. If the animator wrote the whole position vector, the 7 would be lost
  // in this step.
  world.Step(0.125f);
  EXPECT_TRUE(Near(body->LocalPosition(), {7.0f, 8.0f, 0.0f}));

  animator->SetTrigger("Stop");
  // "Still" has no clip, so y is no longer animated and gets its rest value of 3 back. x was not
  // the animator's to restore and stays at 7.
  world.Step(0.125f);
  EXPECT_TRUE(Near(body->LocalPosition(), {7.0f, 3.0f, 0.0f})) << "y back to where it was when the animator bound";
  // The rest value is written once, when the curve drops out. If it were written in each step,
  // this 5 would turn back into 3.
  body->SetLocalPosition({7.0f, 5.0f, 0.0f});
  world.Step(0.125f);
  EXPECT_TRUE(Near(body->LocalPosition(), {7.0f, 5.0f, 0.0f})) << "no longer animated, no longer written";
}

TEST_F(PoseTest, MaterialCurvesWriteThroughTheRenderersPropertyInterface) {
  auto* material = body->AddComponent<FakeMaterial>();
  material->floats["_RimRange"] = 0.25f;
  material->colors["_Color"] = Rgba(0.2f, 0.4f, 0.6f, 1.0f);
  auto clip = MakeClip("Flash", 1.0f);
  clip->AddMaterialCurve("Body", AnimatedProperty::MaterialFloat, "_RimRange", 0, Curve::Linear(0, 0, 1, 1));
  clip->AddMaterialCurve("Body", AnimatedProperty::MaterialColor, "_Color", 3, Curve::Linear(0, 1, 1, 0));
  // This path is the actor itself, which has no material component, so the curve has no target. It
  // has to be skipped with a warning and without stopping the two curves on "Body".
  clip->AddMaterialCurve("", AnimatedProperty::MaterialFloat, "_Glow", 0, Curve::Linear(0, 0, 1, 1));
  // Created before the animator, so that a warning is caught whether it comes while binding or in
  // the first step.
  CapturingLogSink log;
  Animator* animator = AddAnimator(WithStillState(clip));

  // Half a second in, both curves are at their midpoint of 0.5, one rising and one falling. Four
  // frames with a single warning show that it is not repeated.
  Frames(4, 0.125f);
  EXPECT_FLOAT_EQ(material->floats["_RimRange"], 0.5f);
  const Rgba color = material->colors["_Color"];
  // Both colours are built from three channels, so their alpha is the same and the comparison
  // covers red, green and blue only.
  EXPECT_EQ(Rgba(color.r, color.g, color.b), Rgba(0.2f, 0.4f, 0.6f)) << "unanimated channels are kept";
  EXPECT_FLOAT_EQ(color.a, 0.5f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no renderer with material properties"), 1)
      << "the actor node has no renderer: reported once, the other curves still play";

  animator->SetTrigger("Stop");
  // Both properties return to the values set before binding: 0.25 for the float, and an alpha of 1
  // for the colour.
  world.Step(0.125f);
  EXPECT_FLOAT_EQ(material->floats["_RimRange"], 0.25f);
  EXPECT_EQ(material->colors["_Color"], Rgba(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(PoseTest, RootMotionMovesTheNodeByTheAnimatedOffsetAlongItsFacing) {
  struct Case {
    const char* name;
    bool rootMotion;
    bool loop;
    float distancePerPlay;  // z over the 1 s clip
    int quarterSeconds;
    Vec3 expected;
  };
  // The walker starts at x = 5 and its yaw of 90 degrees turns the clip's +z into +x. Without root
  // motion z is simply set to 1 after half a second. With it the same 1 is added along x, giving
  // 6. Two seconds of a one-second clip add 2 and no more, giving 7. In the looping case 1.5
  // passes add 1.5, giving 6.5; the jump of the curve from 1 back to 0 at the wrap must not be
  // taken as a move backwards.
  const Case cases[] = {
      {"without root motion the position is set", false, false, 2.0f, 2, {5.0f, 0.0f, 1.0f}},
      {"with root motion the offset is added, turned to the facing", true, false, 2.0f, 2, {6.0f, 0.0f, 0.0f}},
      {"a finished clip stops moving the node", true, false, 2.0f, 8, {7.0f, 0.0f, 0.0f}},
      {"each loop adds its whole offset", true, true, 1.0f, 6, {6.5f, 0.0f, 0.0f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SceneNode* walker = world.CreateNode("Walker");
    walker->SetLocalPosition({5.0f, 0.0f, 0.0f});
    walker->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
    auto clip = MakeClip("Walk", 1.0f);
    clip->AddCurve("", AnimatedProperty::Position, 2, Curve::Linear(0, 0, 1, k.distancePerPlay));
    auto* animator = walker->AddComponent<Animator>(OneState(clip, k.loop));
    // Set before the first frame, so no part of the clip is applied in the other mode.
    animator->SetApplyRootMotion(k.rootMotion);
    Frames(k.quarterSeconds, 0.25f);
    EXPECT_TRUE(Near(walker->LocalPosition(), k.expected));
    // Removed at once, so the next case starts with no other walker in the world.
    world.DestroyNow(walker);
  }
}

TEST_F(PoseTest, ADisabledAnimatorDoesNotAdvanceAndResumesWhereItWas) {
  auto clip = MakeClip("Bob", 1.0f);
  clip->AddCurve("Body", AnimatedProperty::Position, 1, Curve::Linear(0, 0, 1, 1));
  Animator* animator = AddAnimator(OneState(clip, true));
  world.Step(0.25f);

  animator->SetEnabled(false);
  // Three quarters of a second pass while the component is disabled; neither the time nor the pose
  // may move.
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
  EXPECT_FLOAT_EQ(body->LocalPosition().y, 0.25f);
  actor->SetActive(false);  // an inactive node neither
  // The node was made inactive just before, so there is no moment at which the animator could run.
  // Being enabled is not enough while its node is inactive.
  animator->SetEnabled(true);
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);

  actor->SetActive(true);
  // One step takes the playhead from 0.25 to 0.5. The 1.5 s spent switched off are not caught up.
  world.Step(0.25f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
  EXPECT_FLOAT_EQ(body->LocalPosition().y, 0.5f);
}

TEST_F(PoseTest, UnscaledAnimatorsKeepPlayingWhileGameTimeIsPaused) {
  auto clip = MakeClip("Pulse", 1.0f);
  Animator* game = AddAnimator(OneState(clip, true));
  Animator* ui = world.CreateNode("Popup")->AddComponent<Animator>(OneState(clip, true));
  ui->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);

  // A scale of 0 makes the scaled time step 0, while the unscaled one stays 0.125 s. Two frames
  // therefore bring the interface animator to 0.25 and leave the other at 0.
  world.MutableTime().timeScale = 0.0f;
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(game->NormalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(ui->NormalizedTime(), 0.25f);
}

}  // namespace
