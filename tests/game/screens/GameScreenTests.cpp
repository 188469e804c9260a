// The game screen's menu button and first-run tutorial overlay, and the stand-alone tutorial
// screen, built from their shipped templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiVisual.h"
#include "game/core/Joystick.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/TutorialScreen.h"
#include "game/utils/Prefs.h"

namespace Corvane::Testing {
namespace {

using UI::GameScreen;
using UI::TutorialScreen;

class GameScreenTest : public ScreenTest {
 protected:
  // The menu button and the tutorial view are checked here because MenuShown and OverlayShown
  // dereference them without a test of their own. A fatal failure in SetUp keeps the test body
  // from running.
  void SetUp() override {
    ScreenTest::SetUp();
    joystick = world.CreateNode("Joystick")->AddComponent<Core::Joystick>();
    screen = Instantiate<GameScreen>("UI/Screens/GameScreen");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->MenuButton(), nullptr);
    ASSERT_NE(screen->TutorialView(), nullptr);
  }

  // A first run: the record says the tutorial is pending.
  void SetupFirstRun() {
    // The tutorial state reaches the screen twice, as the record's flag and as an argument of
    // Setup. A first run needs both to be false.
    meta->player.IsTutorialComplete = false;
    ShowScreen(false);
  }
  void ShowScreen(bool tutorialCompleted) {
    // The callback and the fake controller write to the same log, so a test can check which of the
    // two the screen called first. The config carries the 0.5 s delay set by the base fixture.
    screen->Setup(meta, joystick, [this] { log.push_back("ResetInvincibility"); }, config, tutorialCompleted);
  }

  bool MenuShown() const { return screen->MenuButton()->Node()->ActiveSelf(); }
  bool OverlayShown() const { return screen->TutorialView()->ActiveSelf(); }
  std::vector<Engine::UiVisual*> OverlayVisuals() const {
    return screen->TutorialView()->GetComponentsInChildren<Engine::UiVisual>();
  }

  Core::Joystick* joystick = nullptr;
  GameScreen* screen = nullptr;
};

TEST_F(GameScreenTest, RecordDecidesWhatIsShownAndTheRunWhetherToWaitForADrag) {
  struct Case {
    bool recordComplete;
    bool tutorialCompleted;
    bool menuShown;
    bool waits;
  };
  // The second row reuses the screen on which the first row left a listener. A count of 0 there
  // therefore also shows that Setup removes the old subscription instead of merely adding none.
  const Case cases[] = {
      {false, false, false, true},  // first run
      {true, true, true, false},    // a later run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recordComplete);
    meta->player.IsTutorialComplete = c.recordComplete;
    ShowScreen(c.tutorialCompleted);
    EXPECT_EQ(MenuShown(), c.menuShown);
    EXPECT_EQ(OverlayShown(), !c.menuShown);
    EXPECT_EQ(screen->IsWaitingForFirstMove(), c.waits);
    EXPECT_EQ(joystick->StartMove.Count(), c.waits ? 1 : 0);
  }
}

TEST_F(GameScreenTest, FirstDragFadesTheOverlayThenRecordsTheTutorialBeforeEndingInvincibility) {
  // The overlay is interface: its delay and fade keep the interface's clock, so they run the
  // same with the game's time stopped.
  world.MutableTime().timeScale = 0.0f;
  SetupFirstRun();
  const std::vector<Engine::UiVisual*> graphics = OverlayVisuals();
  ASSERT_GE(graphics.size(), 3u);  // the veil, the hint, the label at least
  std::vector<float> startAlpha;
  for (Engine::UiVisual* g : graphics) startAlpha.push_back(g->Color().a);

  Seconds(2.0);  // no drag yet: nothing moves
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(graphics[0]->Color().a, startAlpha[0]);

  joystick->StartMove.Raise();
  EXPECT_EQ(joystick->StartMove.Count(), 0);  // runs once
  joystick->StartMove.Raise();                // later moves are not heard

  Seconds(0.45);  // still within the delay
  for (size_t i = 0; i < graphics.size(); ++i) EXPECT_EQ(graphics[i]->Color().a, startAlpha[i]) << i;

  Seconds(0.55);  // half-way through the fade
  for (size_t i = 0; i < graphics.size(); ++i) {
    if (startAlpha[i] == 0.0f) continue;
    EXPECT_LT(graphics[i]->Color().a, startAlpha[i]) << i;
    EXPECT_GT(graphics[i]->Color().a, 0.0f) << i;
  }
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(OverlayShown());
  EXPECT_FALSE(MenuShown());

  Seconds(0.52);  // delay + 1 s has passed
  EXPECT_EQ(log, (CallLog{"TutorialCompleted", "ResetInvincibility"}));
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(MenuShown());
  for (Engine::UiVisual* g : graphics) {
    EXPECT_EQ(g->Color().a, 0.0f);
    EXPECT_EQ(g->Color().r, 1.0f);
  }

  Seconds(3.0);
  EXPECT_EQ(log.size(), 2u);  // exactly once
}

// The pause button's popup and its LEAVE are played through in the flow tests, with the game's
// screen controller.
TEST_F(GameScreenTest, LaterRunIgnoresTheJoystick) {
  meta->player.IsTutorialComplete = true;
  ShowScreen(true);
  joystick->StartMove.Raise();
  Seconds(3.0);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(screen->IsPaused());
}

TEST_F(GameScreenTest, HidingTheScreenDuringTheFadeLeavesTheTutorialUnrecorded) {
  SetupFirstRun();
  joystick->StartMove.Raise();
  // Half-way through the fade, so hiding the screen interrupts one that is really running.
  Seconds(1.0);
  screen->Node()->SetActive(false);  // the level ended first
  Seconds(3.0);
  EXPECT_TRUE(log.empty());
  // Hiding has to clear the running state too, not just stop the alpha from changing.
  EXPECT_FALSE(screen->IsFadingTutorial());

  screen->Node()->SetActive(true);  // shown again: the stopped fade does not pick up
  Seconds(3.0);
  EXPECT_TRUE(log.empty());
  // The menu button appears when the fade completes, so after an interrupted one it stays hidden.
  EXPECT_FALSE(MenuShown());
}

TEST_F(GameScreenTest, ReshownForAnotherLevelTheScreenListensOnce) {
  // The second set-up must replace the first listener. With two, one drag could start two fades
  // and log each call twice.
  SetupFirstRun();
  SetupFirstRun();
  EXPECT_EQ(joystick->StartMove.Count(), 1);
  joystick->StartMove.Raise();
  Seconds(2.0);
  EXPECT_EQ(log, (CallLog{"TutorialCompleted", "ResetInvincibility"}));
}

// --- the stand-alone tutorial screen ----------------------------------------------------------

class TutorialScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen = Instantiate<TutorialScreen>("UI/Screens/TutorialScreen");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->PlayButton(), nullptr);
  }
  bool PlayShown() const { return screen->PlayButton()->Node()->ActiveSelf(); }

  TutorialScreen* screen = nullptr;
};

TEST_F(TutorialScreenTest, PlayButtonAppearsAfterTheDelay) {
  screen->SetPlayButtonDelay(1.0f);
  for (float timeScale : {1.0f, 0.0f}) {  // the interface's clock: paused or not
    SCOPED_TRACE(timeScale);
    world.MutableTime().timeScale = timeScale;
    screen->Setup(meta, nullptr);
    EXPECT_FALSE(PlayShown());
    Seconds(0.9);
    EXPECT_FALSE(PlayShown());
    Seconds(0.2);
    EXPECT_TRUE(PlayShown());
  }
}

TEST_F(TutorialScreenTest, PlayRecordsSavesAndReportsTheTutorialThenCallsBack) {
  for (bool withCallback : {true, false}) {
    SCOPED_TRACE(withCallback);
    // Both passes use the same screen, so record, analytics and store are emptied each time.
    // Otherwise the second pass could succeed on what the first one left behind.
    meta->player = Model::Player();
    analytics.Clear();
    store.DeleteAll();
    int calls = 0;
    std::string storedAtCallback;
    // The callback reads the store at the moment it is called, which shows that the record was
    // saved before the screen reported back. It captures locals of this pass by reference, so it
    // must run before the pass ends.
    screen->Setup(meta, withCallback ? std::function<void()>([&] {
      ++calls;
      storedAtCallback = store.GetString(Utils::Prefs::PlayerDataKey, "");
    })
                                     : std::function<void()>());
    Seconds(2.0);
    screen->PlayButton()->OnClick.Raise();

    EXPECT_TRUE(meta->player.IsTutorialComplete);
    const std::optional<Model::Player> stored = Utils::Prefs::LoadPlayer();
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->IsTutorialComplete);
    EXPECT_EQ(analytics.EventNames(), (std::vector<std::string>{"tutorial_completed"}));
    // An empty callback is allowed: the tutorial is still recorded, saved and reported.
    EXPECT_EQ(calls, withCallback ? 1 : 0);
    if (withCallback) {
      // Searches the stored text itself, since a flag set only in memory would not prove that the
      // save came first.
      EXPECT_NE(storedAtCallback.find("\"IsTutorialComplete\":true"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace Corvane::Testing
