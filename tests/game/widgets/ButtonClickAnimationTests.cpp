// Press animations of buttons, stepped at 1/64 s so that curve times add up exactly: the press
// curve is 16 frames long (0.25 s) and the factor after each frame can be told apart.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "game/ui/widgets/BounceButtonClickAnimation.h"
#include "game/ui/widgets/ButtonClickAnimation.h"
#include "support/TestWorld.h"

namespace Corvane::UI::Buttons {
namespace {

constexpr float DT = 1.0f / 64.0f;
constexpr int PRESS_FRAMES = 16;  // 0.25 s
const Engine::Vec3 REST{2.0f, 2.0f, 2.0f};

// Counts the hooks the bounce variant relies on.
class CountingAnimation : public ButtonClickAnimation {
 public:
  int starts = 0;
  int ends = 0;

 protected:
  void StartAnimation() override { ++starts; }
  void EndAnimation() override { ++ends; }
};

template <class Animation>
class PressFixture : public Testing::WorldTest {
 protected:
  void SetUp() override {
    node = world.CreateNode("Button");
    node->SetLocalScale(REST);
    button = node->AddComponent<Engine::Button>();
    anim = node->AddComponent<Animation>();
    // Factor 1 at rest, 2 fully pressed, linear: factor = 1 + 4 * elapsed.
    anim->SetAnimationCurve(Engine::Curve::Linear(0.0f, 1.0f, 0.25f, 2.0f));
    anim->SetButton(button);
    Step();  // so the frame time seen by a press is already DT
  }
  void Step(int n = 1) { Frames(n, DT); }
  // The node's scale over its rest scale (uniform).
  float Factor() const {
    EXPECT_FLOAT_EQ(node->LocalScale().x, node->LocalScale().y);
    return node->LocalScale().x / REST.x;
  }

  Engine::SceneNode* node = nullptr;
  Engine::Button* button = nullptr;
  Animation* anim = nullptr;
};

using ButtonClickAnimationTest = PressFixture<CountingAnimation>;

// A release before the end of the press waits for it; a long press holds the pressed scale.
// Either way the release then runs the curve backwards over its whole length.
TEST_F(ButtonClickAnimationTest, PressRunsTheWholeCurveThenReleaseRunsItBackwards) {
  struct Case {
    int releaseAfter;  // frames between down and up
    int pressedAt;     // frame (after down) when the factor first reaches 2
    int restAt;        // frame when the release has ended
  };
  for (const Case c : {Case{0, 16, 32}, Case{2, 16, 32}, Case{15, 16, 32}, Case{40, 16, 56}}) {
    SCOPED_TRACE(c.releaseAfter);
    SetUp();
    anim->AnimationDown();
    EXPECT_EQ(anim->starts, 1);
    EXPECT_FLOAT_EQ(Factor(), 1.0f);
    std::vector<float> factors;  // factors[i]: after frame i + 1
    std::vector<int> ends;
    for (int frame = 1; frame <= c.restAt + 5; ++frame) {
      if (frame - 1 == c.releaseAfter) anim->AnimationUp();
      Step();
      factors.push_back(Factor());
      ends.push_back(anim->ends);
    }
    for (int i = 0; i < c.pressedAt - 1; ++i) EXPECT_LT(factors[i], factors[i + 1]) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(factors[c.pressedAt - 2], 1.0f + 4.0f * (PRESS_FRAMES - 1) * DT);
    EXPECT_FLOAT_EQ(factors[c.pressedAt - 1], 2.0f);
    const int releaseStart = std::max(c.releaseAfter, c.pressedAt);
    for (int i = c.pressedAt; i < releaseStart; ++i) EXPECT_FLOAT_EQ(factors[i], 2.0f) << "held, frame " << i + 1;
    for (int i = releaseStart; i < c.restAt - 1; ++i) EXPECT_GT(factors[i], factors[i + 1]) << "frame " << i + 1;
    EXPECT_GT(factors[c.restAt - 2], 1.0f);
    EXPECT_EQ(ends[c.restAt - 2], 0);
    EXPECT_FLOAT_EQ(factors[c.restAt - 1], 1.0f);
    EXPECT_EQ(ends[c.restAt - 1], 1);
    EXPECT_FLOAT_EQ(factors.back(), 1.0f);
    EXPECT_EQ(ends.back(), 1);
    EXPECT_FALSE(anim->IsAnimatingDown());
  }
}

// The skill offer pauses the level under its cards: presses run on the interface's clock.
TEST_F(ButtonClickAnimationTest, PressAndReleaseRunWhileTheLevelIsPaused) {
  world.MutableTime().timeScale = 0.0f;
  anim->AnimationDown();
  anim->AnimationUp();
  Step(PRESS_FRAMES);
  EXPECT_FLOAT_EQ(Factor(), 2.0f);
  Step(PRESS_FRAMES);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  EXPECT_EQ(anim->ends, 1);
}

TEST_F(ButtonClickAnimationTest, PressDuringReleaseContinuesFromTheCurrentPosition) {
  anim->AnimationDown();
  Step(20);
  anim->AnimationUp();
  Step(6);
  const float released = Factor();
  EXPECT_LT(released, 2.0f);
  EXPECT_GT(released, 1.5f);

  anim->AnimationDown();
  // The curve picks up where the release is, a frame's step from the last factor, not at 1.
  EXPECT_NEAR(Factor(), released, 4.0f * DT + 1e-5f);
  EXPECT_FLOAT_EQ(Factor(), 1.0f + 4.0f * anim->ElapsedAnimation() - 4.0f * DT);
  // So the pressed scale comes back sooner than a whole press.
  Step(6);
  EXPECT_LT(Factor(), 2.0f);
  Step(1);
  EXPECT_FLOAT_EQ(Factor(), 2.0f);
  EXPECT_EQ(anim->ends, 0);
}

TEST_F(ButtonClickAnimationTest, DisablingMidPressRestoresTheRestScaleAtOnce) {
  for (bool wholeNode : {false, true}) {
    SCOPED_TRACE(wholeNode ? "node deactivated" : "component disabled");
    SetUp();
    anim->AnimationDown();
    Step(5);
    anim->AnimationUp();
    ASSERT_GT(Factor(), 1.0f);
    if (wholeNode) {
      node->SetActive(false);
    } else {
      anim->SetEnabled(false);
    }
    EXPECT_EQ(node->LocalScale(), REST);
    EXPECT_FALSE(anim->IsAnimationUpWait());
    EXPECT_EQ(anim->ends, 1);
    Step(40);
    EXPECT_EQ(node->LocalScale(), REST) << "the press routine must not go on scaling";
    EXPECT_EQ(anim->ends, 1);
  }
}

TEST_F(ButtonClickAnimationTest, NonInteractableButtonMarksThePressWithoutAnimating) {
  button->SetInteractable(false);
  anim->AnimationDown();
  Step(20);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  EXPECT_EQ(anim->starts, 0);
  EXPECT_TRUE(anim->IsAnimatingDown());
  anim->AnimationUp();
  Step(20);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  EXPECT_TRUE(anim->IsAnimationUpWait());

  // The next press on an interactable button clears the marks: no stale release follows it.
  button->SetInteractable(true);
  anim->AnimationDown();
  EXPECT_FALSE(anim->IsAnimationUpWait());
  Step(40);
  EXPECT_FLOAT_EQ(Factor(), 2.0f);
  EXPECT_EQ(anim->ends, 0);
}

class BounceButtonClickAnimationTest : public PressFixture<BounceButtonClickAnimation> {
 protected:
  static constexpr int PERIOD_FRAMES = 32;  // 0.5 s
  void SetUp() override {
    PressFixture::SetUp();
    // The press shrinks the button and the bounce grows it, so the two cannot be confused.
    anim->SetAnimationCurve(Engine::Curve::Linear(0.0f, 1.0f, 0.25f, 0.5f));
    anim->SetBounceCurve(Engine::Curve({{0.0f, 1.0f}, {0.125f, 1.5f}, {0.25f, 1.0f}}));
    anim->SetBouncePeriod(PERIOD_FRAMES * DT);
    // Restart the idle loop so the new period counts from here.
    anim->SetEnabled(false);
    anim->SetEnabled(true);
  }
  // Frames until the button grows (an idle bounce has begun), up to `limit`; -1 if it never does.
  int FramesUntilBounce(int limit) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (Factor() > 1.0f) return i;
    }
    return -1;
  }
};

TEST_F(BounceButtonClickAnimationTest, IdleBounceRepeatsAfterEachPeriod) {
  const int first = FramesUntilBounce(100);
  EXPECT_NEAR(first, PERIOD_FRAMES + 1, 1);
  Step(PRESS_FRAMES + 1);  // the bounce is 0.25 s long
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  const int second = FramesUntilBounce(100);
  EXPECT_NEAR(second, PERIOD_FRAMES, 2);
}

TEST_F(BounceButtonClickAnimationTest, IdleBounceGoesOnWhileTheLevelIsPaused) {
  world.MutableTime().timeScale = 0.0f;
  EXPECT_NEAR(FramesUntilBounce(100), PERIOD_FRAMES + 1, 1);
  Step(4);
  EXPECT_GT(Factor(), 1.0f);
  Step(PRESS_FRAMES);  // the bounce itself runs its whole curve too
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
}

TEST_F(BounceButtonClickAnimationTest, PressStopsTheBounceAndTheLoopRestartsAfterTheRelease) {
  ASSERT_GT(FramesUntilBounce(100), 0);
  Step(4);  // well into the bounce
  ASSERT_GT(Factor(), 1.0f);

  anim->AnimationDown();
  anim->AnimationUp();
  EXPECT_FALSE(anim->IsBouncing());
  EXPECT_FLOAT_EQ(Factor(), 1.0f);  // the press curve's start, from the rest scale
  int releaseEnded = -1;
  for (int i = 1; i <= 2 * PRESS_FRAMES + 5 && releaseEnded < 0; ++i) {
    Step();
    EXPECT_LE(Factor(), 1.0f) << "the cancelled bounce came back, frame " << i;
    if (anim->IsBouncing()) releaseEnded = i;
  }
  EXPECT_EQ(releaseEnded, 2 * PRESS_FRAMES);
  EXPECT_FLOAT_EQ(Factor(), 1.0f);
  // A full period's wait before the next bounce.
  EXPECT_NEAR(FramesUntilBounce(100), PERIOD_FRAMES + 1, 1);
}

TEST_F(BounceButtonClickAnimationTest, DisablingStopsTheIdleLoop) {
  Step(PERIOD_FRAMES + 4);
  ASSERT_GT(Factor(), 1.0f);
  anim->SetEnabled(false);
  EXPECT_EQ(node->LocalScale(), REST);
  EXPECT_FALSE(anim->IsBouncing());
  Step(3 * PERIOD_FRAMES);
  EXPECT_EQ(node->LocalScale(), REST);
}

}  // namespace
}  // namespace Corvane::UI::Buttons
