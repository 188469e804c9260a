// The moving parts of the weapon tab: the cards' wobble while a hand waits, and the two looping
// attention animations on the change buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "tests/game/weapontab/WeaponTabFixture.h"

namespace Corvane::Testing {
namespace {

// The card's turn about the forward axis, in degrees.
float TurnOf(const Engine::SceneNode* node) {
  const Engine::Quat q = node->LocalRotation();
  return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
}

TEST_F(WeaponTabTest, CardsWobbleOnlyWhileAHandWaits) {
  player.WeaponsNameList = {"W3", "W6", "W1", "W2"};
  Open();
  Frames(30);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(TurnOf(Card(i).Node()), 0.0f) << "still before any change";

  EmptyLeft();
  for (int frames : {1, 17, 40, -20, -7}) {  // negative: that many frames with the game paused
    world.MutableTime().timeScale = frames < 0 ? 0.0f : 1.0f;
    Frames(std::abs(frames));
    // The interface's clock: the cards wobble on while the game is paused.
    const double t = world.GetTime().unscaledTime;
    for (int i : {0, 1, 2, 3}) {
      const UI::Buttons::WeaponButton& card = Card(i);
      if (!Shown(card)) continue;
      const float a = std::sin(card.SpeedBounce() * static_cast<float>(t) + card.OffsetBounce() * card.MaxAngle());
      const float expected = (i % 2 == 1 ? 1.0f : -1.0f) * card.MaxAngle() * a;
      EXPECT_NEAR(TurnOf(card.Node()), expected, 1e-3f) << "card " << i << " at " << t;
    }
  }
  // Neighbouring cards swing differently.
  EXPECT_GT(std::abs(TurnOf(Card(0).Node()) - TurnOf(Card(2).Node())), 0.01f);

  Pick("W1");
  Frames(10);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(TurnOf(Card(i).Node()), 0.0f) << "upright again, card " << i;
}

// The fixture's timing: curve keys (0, 0.5) (0.5, 1.25) (1, 1), so T = 1; the sequence named for
// the left side waits 0.5 s and then pops the right button every 1 + 1 s; the one named for the
// right side waits 3 s and then bounces the left button (rest scale 1.5) every 2 + 1 s.
class AttentionTest : public WeaponTabTest {
 protected:
  static constexpr float TOLERANCE = 0.06f;

  void SetUp() override { Open(); }

  // Steps to `seconds` after `from` (on the interface's clock, unscaled time).
  void RunTo(double seconds, double from = 0.0) {
    while (world.GetTime().unscaledTime + 1e-9 < from + seconds) Frames(1);
  }
  // Shows the tab afresh with the game running at `timeScale`; answers when it was shown. The
  // interface's animations run the same with the game paused (0).
  double ShowAgainAt(float timeScale) {
    world.MutableTime().timeScale = timeScale;
    tab->Node()->SetActive(false);
    tab->Node()->SetActive(true);
    return world.GetTime().unscaledTime;
  }
  float Curve(float t) const { return tab->ButtonsCurveBounce().Evaluate(t); }
  float RightScale() const { return tab->RightChangeButton()->Node()->LocalScale().x; }
  float LeftScale() const { return tab->LeftChangeButton()->Node()->LocalScale().x; }
};

TEST_F(AttentionTest, TheLeftSequencePopsTheRightButtonAfterItsDelayAndRepeats) {
  struct Sample {
    double at;
    float right;
  };
  const Sample samples[] = {
      {0.3, 1.0f},          // still waiting its delay: at rest
      {0.75, Curve(0.25f)}, // popping from nothing
      {1.25, Curve(0.75f)},
      {1.75, 1.0f},         // the pause between pops
      {2.75, Curve(0.25f)}, // the next pop
      {4.0, 1.0f},
  };
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    const double shown = ShowAgainAt(timeScale);
    for (const Sample& s : samples) {
      RunTo(s.at, shown);
      EXPECT_NEAR(RightScale(), s.right, TOLERANCE) << "at " << s.at;
      // The left button belongs to the other sequence, which is still waiting before 3 s.
      if (s.at < 3.0) {
        EXPECT_FLOAT_EQ(LeftScale(), 1.5f) << "at " << s.at;
      }
    }
  }
}

TEST_F(AttentionTest, TheRightSequenceBouncesTheLeftButtonFromItsRestScale) {
  struct Sample {
    double at;
    float left;
  };
  const Sample samples[] = {
      {2.9, 1.5f},
      {3.25, 1.5f * Curve(0.25f)},
      {3.75, 1.5f * Curve(0.75f)},
      {4.5, 1.5f},  // ends on the last key
      {6.25, 1.5f * Curve(0.25f)},
      {7.5, 1.5f},
  };
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    const double shown = ShowAgainAt(timeScale);
    for (const Sample& s : samples) {
      RunTo(s.at, shown);
      EXPECT_NEAR(LeftScale(), s.left, TOLERANCE * 1.5f) << "at " << s.at;
    }
  }
}

TEST_F(AttentionTest, HidingTheTabRestsBothButtonsAndShowingItWaitsTheDelaysAgain) {
  RunTo(3.25);  // mid-bounce on the left, between pops on the right
  tab->Node()->SetActive(false);
  EXPECT_FLOAT_EQ(RightScale(), 1.0f);
  EXPECT_FLOAT_EQ(LeftScale(), 1.5f);
  EXPECT_FALSE(tab->LeftButtonSequence().IsPlaying());
  EXPECT_FALSE(tab->RightButtonSequence().IsPlaying());
  Frames(120);
  EXPECT_FLOAT_EQ(RightScale(), 1.0f);
  EXPECT_FLOAT_EQ(LeftScale(), 1.5f);

  tab->Node()->SetActive(true);
  const double shown = world.GetTime().unscaledTime;
  EXPECT_TRUE(tab->LeftButtonSequence().IsPlaying());
  RunTo(0.3, shown);
  EXPECT_NEAR(RightScale(), 1.0f, TOLERANCE);
  RunTo(0.75, shown);
  EXPECT_NEAR(RightScale(), Curve(0.25f), TOLERANCE);
  RunTo(2.9, shown);
  EXPECT_FLOAT_EQ(LeftScale(), 1.5f);
  RunTo(3.25, shown);
  EXPECT_NEAR(LeftScale(), 1.5f * Curve(0.25f), TOLERANCE * 1.5f);
}

TEST_F(AttentionTest, DestroyingTheTabEndsBothSequences) {
  const Engine::Sequence left = tab->LeftButtonSequence();
  const Engine::Sequence right = tab->RightButtonSequence();
  ASSERT_TRUE(left.IsActive());
  world.Destroy(tab->Node());
  Frames(1);
  EXPECT_FALSE(left.IsActive());
  EXPECT_FALSE(right.IsActive());
}

}  // namespace
}  // namespace Corvane::Testing
