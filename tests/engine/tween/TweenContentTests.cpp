#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Template.h"
#include "engine/tween/PathTweenComponent.h"
#include "TweenTestSupport.h"

using namespace Engine;
using Corvane::Testing::TweenTest;

namespace {

// Nothing here refers to the tween descriptions: they reach the test only the way they reach
// the game, through the tween module itself.
class TweenContentTest : public TweenTest {
 protected:
  void SetUp() override { Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/tween"); }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
  }
};

TEST_F(TweenContentTest, APathTweenFromContentPlaysItsLoadedPath) {
  SceneNode* patrol = Assets::Load<Template>("Patrol")->Instantiate();
  auto* path = patrol->GetComponent<PathTweenComponent>();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->wayPoints, (std::vector<Vec3>{{0, 0, 5}, {4, 0, 5}}));
  EXPECT_FLOAT_EQ(path->duration, 0.5f);
  EXPECT_FLOAT_EQ(path->delay, 0.25f);
  EXPECT_EQ(path->ease, Ease::InOutSine);
  EXPECT_EQ(path->loops, 1);
  EXPECT_EQ(path->repeatMode, RepeatMode::BackAndForth);
  EXPECT_TRUE(path->relative);
  EXPECT_FALSE(path->localSpace);
  EXPECT_TRUE(path->orientToPath);
  EXPECT_TRUE(path->autoPlay);
  EXPECT_TRUE(path->keepWhenDone);
  EXPECT_TRUE(path->unscaledClock);

  // Relative points from the start (1, 0, 0), on unscaled time: a stopped clock does not hold it.
  Time::SetTimeScale(0.0f);
  Frames(120);
  EXPECT_NEAR(patrol->Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(patrol->Position().z, 5.0f, 1e-3f);
}

TEST_F(TweenContentTest, AnUnknownEaseNamesFileAndField) {
  try {
    Assets::Load<Template>("BadEase");
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), "BadEase.json");
    EXPECT_EQ(e.JsonPath(), "/components/0/fields/ease");
    EXPECT_NE(e.Detail().find("Wobble"), std::string::npos) << e.Detail();
  }
}

}  // namespace
