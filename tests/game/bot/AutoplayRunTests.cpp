// The bot over the real game scene and content, headless at 120 frames a second: a new player's
// first level and the way back through the final screen to the menu, claiming a weapon and
// putting it into a hand, and exact replays by seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/bot/AutoplayBot.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/gameplay/character/Character.h"
#include "game/model/Player.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/MainMenuTab.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/screens/FinalScreen.h"
#include "game/utils/Prefs.h"
#include "support/GameInstall.h"

namespace {

using Corvane::Bot::AutoplayBot;
using Corvane::Bot::LevelOutcome;
using Corvane::Model::Player;
using Corvane::UI::Common::ScreenController;

// A level is a few thousand frames; this leaves room for slow ones and the menus between.
constexpr int FRAMES_PER_LEVEL = 40000;
// Every this many frames of a level the character's position goes into the run's trace.
constexpr int TRACE_EVERY = 30;

// The game installed with the bot, which must come before the scene (its input goes in first).
struct GameRun : Corvane::Testing::GameInstall {
  GameRun(uint64_t seed, int levels, const std::optional<Player>& stored = std::nullopt) : GameInstall(seed, stored) {
    bot = &AutoplayBot::Install(*world, levels);
    LoadScene();
  }

  // Plays to the end, noting the screens shown and where the character went.
  void PlayOut(int maxFrames) {
    for (int i = 0; i < maxFrames && !bot->IsFinished(); ++i) {
      world->Step(AutoplayBot::FRAME_SECONDS);
      if (dynamic_cast<const Corvane::UI::FinalScreen*>(CurrentScreen()) != nullptr) sawFinalScreen = true;
      if (i % TRACE_EVERY != 0) continue;
      const Corvane::Core::Game* game = Meta() != nullptr ? Meta()->Game() : nullptr;
      if (game != nullptr && game->Character() != nullptr) trace.push_back(game->Character()->Position());
    }
  }

  bool Reported(const char* eventName) const {
    const std::vector<std::string> names = analytics.EventNames();
    return std::find(names.begin(), names.end(), eventName) != names.end();
  }

  AutoplayBot* bot = nullptr;
  bool sawFinalScreen = false;
  std::vector<Engine::Vec3> trace;
};

class AutoplayRunTest : public ::testing::Test {
 protected:
  AutoplayRunTest() : previousRoot_(Engine::Assets::RootDirectory()) {
    Engine::Screen::Reset();
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/../../assets");
    Engine::PhysicsLayers::LoadDefault();
  }
  // The game's layers and assets stay with these runs: suites after them in the same program
  // expect the defaults.
  ~AutoplayRunTest() override {
    Engine::Screen::Reset();
    Engine::PhysicsLayers::Reset();
    Engine::Assets::SetRootDirectory(previousRoot_);
  }

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(AutoplayRunTest, ANewPlayerWinsTheFirstLevelAndComesBackToTheMenu) {
  GameRun run(1, 1);
  run.PlayOut(FRAMES_PER_LEVEL);
  ASSERT_TRUE(run.bot->IsFinished());
  ASSERT_EQ(run.bot->Outcomes().size(), 1u);
  const LevelOutcome& outcome = run.bot->Outcomes().front();
  EXPECT_EQ(outcome.levelNumber, 1);
  EXPECT_TRUE(outcome.won);
  EXPECT_GT(outcome.frames, 0u);
  EXPECT_GT(outcome.healthLeft, 0.0f);
  EXPECT_LE(outcome.healthLeft, 1.0f);

  // The game agrees: the tutorial overlay went at the bot's first drag, and the level was won.
  EXPECT_TRUE(run.Reported("tutorial_completed"));
  EXPECT_TRUE(run.Reported("level_completed"));
  EXPECT_FALSE(run.Reported("level_failed"));
  EXPECT_EQ(run.Stored().CompletedLevels, 1);
  EXPECT_TRUE(run.sawFinalScreen);
  EXPECT_TRUE(run.ShowsMainMenu());
  // It steered: the character did not stand at its start all level long.
  ASSERT_FALSE(run.trace.empty());
  const bool moved = std::any_of(run.trace.begin(), run.trace.end(),
                                 [&](const Engine::Vec3& p) { return std::fabs(p.x - run.trace.front().x) > 0.5f; });
  EXPECT_TRUE(moved);
}

TEST_F(AutoplayRunTest, ClaimsTheOfferedWeaponAndPutsItIntoTheLeftHand) {
  Player veteran;
  veteran.SessionCount = 3;
  veteran.IsTutorialComplete = true;
  veteran.WeaponsNameList = {"Falcon", "Raven"};
  veteran.SetWeaponNameLeftHand("Falcon");
  veteran.SetWeaponNameRightHand("Raven");
  veteran.SetWeaponProgress(99.0f);  // any level's bonus fills the bar

  GameRun run(5, 1, veteran);
  run.PlayOut(FRAMES_PER_LEVEL);
  ASSERT_TRUE(run.bot->IsFinished());
  const Player after = run.Stored();
  ASSERT_EQ(after.WeaponsNameList.size(), 3u);
  EXPECT_EQ(after.WeaponNameLeftHand(), after.WeaponsNameList.back());
  EXPECT_EQ(after.WeaponNameRightHand(), "Raven");
  EXPECT_TRUE(run.ShowsMainMenu());
}

TEST_F(AutoplayRunTest, TheSameSeedReplaysTheSameRun) {
  std::vector<LevelOutcome> outcomes;
  std::vector<std::string> events;
  std::vector<Engine::Vec3> trace;
  {
    GameRun run(77, 1);
    run.PlayOut(FRAMES_PER_LEVEL);
    ASSERT_TRUE(run.bot->IsFinished());
    outcomes = run.bot->Outcomes();
    events = run.analytics.EventNames();
    trace = run.trace;
  }
  GameRun again(77, 1);
  again.PlayOut(FRAMES_PER_LEVEL);
  ASSERT_TRUE(again.bot->IsFinished());
  EXPECT_EQ(again.bot->Outcomes(), outcomes);
  EXPECT_EQ(again.analytics.EventNames(), events);
  ASSERT_EQ(again.trace.size(), trace.size());
  for (size_t i = 0; i < trace.size(); ++i) {
    // Bit for bit: a replay is the same computation, not a similar one.
    ASSERT_EQ(again.trace[i].x, trace[i].x) << "sample " << i;
    ASSERT_EQ(again.trace[i].z, trace[i].z) << "sample " << i;
  }
}

}  // namespace
