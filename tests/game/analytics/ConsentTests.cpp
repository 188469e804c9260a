// The player's answer to sharing usage data: asked over the menu on the first launch, kept in
// the preferences store, changed with the settings popup's switch, answered for a run by the
// command line, and answered with NO by the bot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsConsent.h"
#include "game/bot/AutoplayBot.h"
#include "game/bot/ButtonFinder.h"
#include "game/ui/menu/AnalyticsConsentPopup.h"
#include "game/ui/menu/SettingPopup.h"
#include "support/GameInstall.h"

namespace {

using Corvane::AnalyticsSystems::AnalyticsConsent;
using Corvane::Bot::ButtonFinder;
using Corvane::UI::Components::MainMenuTab;
using Corvane::UI::MenuScreen;
using Corvane::UI::Popups::AnalyticsConsentPopup;
using Corvane::UI::Popups::SettingPopup;
using Engine::UploadConsent;

// The step length of the tests: 120 frames make one second of game time.
constexpr float FRAME = 1.0f / 120.0f;

// The shipped assets and layers while a test lives; suites after it expect the defaults.
struct ShippedContent {
  // The old root is read in the initialiser, before the body replaces it, so the destructor can
  // put it back.
  ShippedContent() : previousRoot(Engine::Assets::RootDirectory()) {
    Engine::Screen::Reset();
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/../../assets");
    Engine::PhysicsLayers::LoadDefault();
  }
  ~ShippedContent() {
    Engine::Screen::Reset();
    Engine::PhysicsLayers::Reset();
    Engine::Assets::SetRootDirectory(previousRoot);
  }
  std::filesystem::path previousRoot;
};

// A game installation on the shipped content. ShippedContent is the first base, so assets and
// layers are in place before GameInstall is built and are reset only after it is gone.
struct Launch : ShippedContent, Corvane::Testing::GameInstall {
  explicit Launch(bool ask = true) : GameInstall(1, std::nullopt, ask) {}
  // The run answer is static and would otherwise carry over to the next case or test.
  ~Launch() { AnalyticsConsent::SetRunAnswer(std::nullopt); }

  // The game started (again) over the same store.
  void Start(bool withBot = false) {
    if (started) {
      // The old world is destroyed first. Assigning the new one directly would build it while the
      // old one still lives. The store belongs to the installation and not to the world, which is
      // how an answer survives the restart.
      world.reset();
      world = std::make_unique<Engine::World>();
      world->AddSystem<Engine::UiSystem>(*world);
    }
    started = true;
    // Either the bot or the scripted input drives the world. A game started with the bot has no
    // script, so Tap cannot be used on it.
    if (withBot) {
      bot = &Corvane::Bot::AutoplayBot::Install(*world, 1);
    } else {
      script = &Engine::ScriptedInput::Install(*world);
    }
    LoadScene();
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(FRAME);
  }
  // The first popup of type T that is currently shown, or null. Listed popups that are not showing
  // are skipped, so null also means that one has closed.
  template <class T>
  T* Popup() const {
    for (const auto& ref : Corvane::UI::Common::ScreenController::Instance()->CurrentPopups())
      if (auto* popup = dynamic_cast<T*>(ref.Get()); popup != nullptr && popup->IsShowed()) return popup;
    return nullptr;
  }
  // Empty when the button cannot be reached, for instance because a popup lies over it. The tests
  // use this to tell whether the menu is covered or free.
  std::optional<Engine::Vec2> TapPoint(const Engine::Button* button) const {
    return ButtonFinder::TapPoint(*Engine::UiSystem::Of(world.get()), button);
  }
  // Taps `button` as a finger would, then lets the popups open or close.
  void Tap(const Engine::Button* button) {
    // A failed assertion here leaves only this helper and the test goes on, so the checks after a
    // Tap still run.
    const auto point = TapPoint(button);
    ASSERT_TRUE(point.has_value()) << "nothing to tap";
    script->Tap(*point);
    Frames(120);
  }
  // Null when the menu is not the current screen or shows another tab. The tests use the result
  // directly, so the main tab has to be open when they call this.
  MainMenuTab* MainTab() const {
    auto* menu = dynamic_cast<MenuScreen*>(Corvane::UI::Common::ScreenController::Instance()->CurrentScreen());
    return menu != nullptr ? dynamic_cast<MainMenuTab*>(menu->CurrentTab()) : nullptr;
  }
  // The fallback text keeps "never stored" apart from a stored "yes" or "no".
  std::string StoredAnswer() const { return store.GetString(AnalyticsConsent::PrefsKey, "<none>"); }

  bool started = false;
  Engine::ScriptedInput* script = nullptr;
  Corvane::Bot::AutoplayBot* bot = nullptr;
};

TEST(AnalyticsConsentTest, TheFirstLaunchAsksOverTheMenuAndEachAnswerIsKeptForLaterLaunches) {
  struct Case {
    bool yes;
    const char* stored;
    UploadConsent consent;
  };
  // Each answer gets a new installation, so the second case is asked as on a first launch again.
  for (const Case& c : {Case{true, "yes", UploadConsent::Given}, Case{false, "no", UploadConsent::Refused}}) {
    SCOPED_TRACE(c.stored);
    Launch game;
    game.Start();
    ASSERT_TRUE(game.ShowsMainMenu());
    AnalyticsConsentPopup* popup = game.Popup<AnalyticsConsentPopup>();
    ASSERT_NE(popup, nullptr) << "asked at once";
    ASSERT_NE(popup->QuestionText(), nullptr);
    EXPECT_EQ(popup->QuestionText()->GetText(), "Share anonymous usage data to help improve the game?");
    // The whole list is compared, so exactly one consent may have been passed on before the
    // answer. Later checks look only at the last one.
    EXPECT_EQ(game.analytics.Consents(), std::vector<UploadConsent>{UploadConsent::Unanswered})
        << "until the answer, events are kept but nothing is sent";
    // Gives the popup a second to open before the menu is tested for being covered.
    game.Frames(120);
    EXPECT_FALSE(game.TapPoint(game.MainTab()->StartButton()).has_value()) << "the question covers the menu";

    game.Tap(c.yes ? popup->YesButton() : popup->NoButton());
    EXPECT_EQ(game.StoredAnswer(), c.stored);
    EXPECT_EQ(game.analytics.Consents().back(), c.consent);
    EXPECT_EQ(game.Popup<AnalyticsConsentPopup>(), nullptr);
    EXPECT_TRUE(game.TapPoint(game.MainTab()->StartButton()).has_value()) << "the menu is free again";

    // Same installation and same store, but a new world, so the stored answer alone keeps the
    // question away.
    game.Start();  // the next launch
    EXPECT_EQ(game.Popup<AnalyticsConsentPopup>(), nullptr) << "asked once";
    EXPECT_EQ(game.analytics.Consents().back(), c.consent);
  }
}

TEST(AnalyticsConsentTest, TheCommandLineAnswersForItsRunWithoutAskingOrStoring) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    Launch game;
    // Has to come before Start, since the consent is passed on and the popup decided while the
    // scene comes up.
    AnalyticsConsent::SetRunAnswer(yes);
    game.Start();
    EXPECT_EQ(game.Popup<AnalyticsConsentPopup>(), nullptr);
    // Exactly one entry: the command line's answer goes out directly, without an Unanswered before
    // it.
    EXPECT_EQ(game.analytics.Consents(),
              std::vector<UploadConsent>{yes ? UploadConsent::Given : UploadConsent::Refused});
    EXPECT_EQ(game.StoredAnswer(), "<none>");
  }
}

TEST(AnalyticsConsentTest, TheSettingsSwitchShowsTheAnswerAndGivesTheOther) {
  Launch game(/*ask=*/false);  // answered no at an earlier launch
  game.Start();
  game.Tap(game.MainTab()->SettingButton());
  SettingPopup* settings = game.Popup<SettingPopup>();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->AnalyticsLabel(), nullptr);
  EXPECT_EQ(settings->AnalyticsLabel()->GetText(), "ANALYTICS: OFF");

  // The popup stays open across both taps, so the same pointer serves to read the changed label.
  game.Tap(settings->AnalyticsButton());
  EXPECT_EQ(settings->AnalyticsLabel()->GetText(), "ANALYTICS: ON");
  EXPECT_EQ(game.StoredAnswer(), "yes");
  EXPECT_EQ(game.analytics.Consents().back(), UploadConsent::Given);

  game.Tap(settings->AnalyticsButton());
  EXPECT_EQ(settings->AnalyticsLabel()->GetText(), "ANALYTICS: OFF");
  EXPECT_EQ(game.StoredAnswer(), "no");
  EXPECT_EQ(game.analytics.Consents().back(), UploadConsent::Refused) << "switching off deletes the queue";
}

TEST(AnalyticsConsentTest, TheBotAnswersNoAndPlaysOn) {
  Launch game;
  game.Start(/*withBot=*/true);
  // The number caps the steps, so a bot that gets stuck fails the test instead of running on. The
  // question must be answered on the way, as it covers the menu.
  ASSERT_TRUE(game.bot->StepUntilFinished(40000));
  EXPECT_EQ(game.StoredAnswer(), "no");
  EXPECT_EQ(game.analytics.Consents().back(), UploadConsent::Refused);
  EXPECT_EQ(game.bot->Outcomes().size(), 1u);
}

}  // namespace
