// The whole game as it ships: the real scene, configs and levels, played headless by the bot at
// 120 frames a second with a fixed seed. A new player's run through every level, each level on
// its own from a record that has just won the level before it, exact replays by seed, and the
// level content the runs depend on (every kind of enemy fielded, enemies placed where the play
// area wakes them, recommended CP rising and within reach of the crossbows a player holds).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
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
#include "game/chunks/ChunksConfig.h"
#include "game/config/LevelsConfig.h"
#include "game/config/WeaponsConfig.h"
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

constexpr uint64_t SEED = 7;
// Room for a slow level and the menus around it; a level takes a few thousand frames.
constexpr int FRAMES_PER_LEVEL = 40000;

const std::string ASSETS = CORVANE_TEST_DATA_DIR "/../../assets";

// The game installed with the bot, which must come before the scene (its input goes in first).
struct GameRun : Corvane::Testing::GameInstall {
  GameRun(int levels, const std::optional<Player>& stored = std::nullopt) : GameInstall(SEED, stored) {
    bot = &AutoplayBot::Install(*world, levels);
    bot->LevelFinished.Subscribe(this, &GameRun::OnLevelFinished);
    LoadScene();
  }

  void PlayOut() {
    const int maxFrames = FRAMES_PER_LEVEL * (bot->LevelsToPlay() > 0 ? bot->LevelsToPlay() : 1);
    for (int i = 0; i < maxFrames && !bot->IsFinished(); ++i) {
      world->Step(AutoplayBot::FRAME_SECONDS);
      if (dynamic_cast<const Corvane::UI::FinalScreen*>(CurrentScreen()) != nullptr) finalScreenAfter = outcomesSeen;
      if (ShowsMainMenu() && finalScreenAfter == outcomesSeen && outcomesSeen > 0) menuAfter = outcomesSeen;
    }
  }
  void OnLevelFinished(LevelOutcome) {
    ++outcomesSeen;
    storedAtEnd.push_back(Stored());
  }

  AutoplayBot* bot = nullptr;
  int outcomesSeen = 0;
  // The number of ended levels when the final screen, and then the main menu after it, was last
  // on screen: both reach the outcome count when every level went through them.
  int finalScreenAfter = -1;
  int menuAfter = -1;
  std::vector<Player> storedAtEnd;
};

class WholeGameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Screen::Reset();
    Engine::Assets::SetRootDirectory(ASSETS);
    Engine::PhysicsLayers::LoadDefault();
  }
  // The game's layers and assets stay with these runs: suites after them in the same program
  // expect the defaults.
  static void TearDownTestSuite() {
    Engine::Screen::Reset();
    Engine::PhysicsLayers::Reset();
    Engine::Assets::SetRootDirectory(previousRoot_);
  }
  static inline std::filesystem::path previousRoot_;

  static int LevelCount() {
    return Engine::Assets::Load<Corvane::Configuration::LevelsConfig>("Configs/LevelsConfig")->Count();
  }

  // A new player's run over every configured level, played once for the tests that read it; the
  // game itself is gone once it is over, so that the next run has the scene to itself.
  struct RunRecord {
    bool finished = false;
    std::vector<LevelOutcome> outcomes;
    uint64_t frameCount = 0;
    std::vector<std::string> events;
    Player stored;
    std::vector<Player> storedAtEnd;
    int finalScreenAfter = -1;
    int menuAfter = -1;
    bool showsMainMenu = false;
  };
  static RunRecord PlayNewPlayerRun() {
    GameRun run(0);
    run.PlayOut();
    return {run.bot->IsFinished(), run.bot->Outcomes(), run.bot->FrameCount(), run.analytics.EventNames(),
            run.Stored(), run.storedAtEnd, run.finalScreenAfter, run.menuAfter, run.ShowsMainMenu()};
  }
  static const RunRecord& NewPlayerRun() {
    static const RunRecord record = PlayNewPlayerRun();
    return record;
  }
};

TEST_F(WholeGameTest, ANewPlayerWinsTheFirstLevelWithTheStartingWeaponsAndRecordsEveryLevel) {
  const RunRecord& run = NewPlayerRun();
  ASSERT_TRUE(run.finished);
  const std::vector<LevelOutcome>& outcomes = run.outcomes;
  ASSERT_EQ(static_cast<int>(outcomes.size()), LevelCount());

  EXPECT_EQ(outcomes.front().levelNumber, 1);
  EXPECT_TRUE(outcomes.front().won);
  // Nothing was claimed before the first level ended: it was won with what a new player owns.
  const std::vector<std::string> starting = run.storedAtEnd.front().WeaponsNameList;
  EXPECT_EQ(starting.size(), 2u);

  // A level is played until won, then the menu offers the next one.
  int expectedLevel = 1;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    SCOPED_TRACE("play " + std::to_string(i + 1));
    EXPECT_EQ(outcomes[i].levelNumber, expectedLevel);
    EXPECT_GT(outcomes[i].frames, 0u);
    EXPECT_EQ(run.storedAtEnd[i].CompletedLevels, outcomes[i].won ? expectedLevel : expectedLevel - 1);
    // A won level leaves the character some health, a lost one none.
    if (outcomes[i].won) {
      EXPECT_GT(outcomes[i].healthLeft, 0.0f);
      EXPECT_LE(outcomes[i].healthLeft, 1.0f);
    } else {
      EXPECT_EQ(outcomes[i].healthLeft, 0.0f);
    }
    if (outcomes[i].won) ++expectedLevel;
  }
  // Every level went through the final screen and back to the menu, the last one included.
  EXPECT_EQ(run.finalScreenAfter, static_cast<int>(outcomes.size()));
  EXPECT_EQ(run.menuAfter, static_cast<int>(outcomes.size()));
  EXPECT_TRUE(run.showsMainMenu);
}

TEST_F(WholeGameTest, TheSameSeedReplaysTheWholeRun) {
  const RunRecord& first = NewPlayerRun();
  const RunRecord again = PlayNewPlayerRun();
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.outcomes, first.outcomes);
  EXPECT_EQ(again.frameCount, first.frameCount);
  EXPECT_EQ(again.events, first.events);
  EXPECT_EQ(again.stored, first.stored);
}

// Every level from a record that has won all levels before it, with a new player's weapons: the
// hardest way in. Each ends, won or lost, with its outcome recorded, and goes back to the menu.
TEST_F(WholeGameTest, EveryLevelIsPlayedToAnOutcomeFromAFreshRecord) {
  std::vector<bool> wins;
  for (int level = 1; level <= LevelCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Player player;
    player.SessionCount = 2;
    player.IsTutorialComplete = true;
    player.CompletedLevels = level - 1;
    GameRun run(1, player);
    run.PlayOut();
    ASSERT_TRUE(run.bot->IsFinished());
    ASSERT_EQ(run.bot->Outcomes().size(), 1u);
    const LevelOutcome& outcome = run.bot->Outcomes().front();
    EXPECT_EQ(outcome.levelNumber, level);
    EXPECT_GT(outcome.frames, 0u);
    EXPECT_EQ(run.Stored().CompletedLevels, outcome.won ? level : level - 1);
    EXPECT_EQ(run.finalScreenAfter, 1);
    EXPECT_EQ(run.menuAfter, 1);
    wins.push_back(outcome.won);
  }
  ASSERT_FALSE(wins.empty());
  EXPECT_TRUE(wins.front()) << "the first level must be won with the starting weapons";
}

// ---------------------------------------------------------------------------------------------
// Level content

nlohmann::json ReadAsset(const std::string& path) {
  std::ifstream file(ASSETS + "/" + path + ".json");
  std::stringstream text;
  text << file.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

// The kinds of enemy behaviour that the levels together must field, by the component that
// carries it in an enemy template.
const std::vector<std::string> REQUIRED_COMPONENTS = {
    "DirectMotionComponent", "WayPointsMotionController", "PathMotionComponent", "WaitPathMotionComponent",
    "BurstLauncher", "RoundBurstLauncher", "AmplitudeRotateRoundBurstLauncher", "TripleLauncher",
    "HorizontalBurstLauncher", "DoubleBurstLauncher", "TargetLauncher", "BallisticsLauncher",
    "EnemySpawner", "Exploder", "EnemyDetonatorOnDiedComponent", "CharacterSuddenDamager"};

struct ChapterContent {
  std::string id;
  nlohmann::json chunk;
};

std::vector<ChapterContent> ChaptersOfLevel(const Corvane::ChunksSystem::ChunksConfig& level) {
  std::vector<ChapterContent> chapters;
  for (const auto& order : level.Order()) {
    const std::string id = order.ID().value_or("");
    chapters.push_back({id, ReadAsset("Chunks/" + id)["chunk"]});
  }
  return chapters;
}

const nlohmann::json* Child(const nlohmann::json& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (const auto& child : node["children"])
    if (child.value("name", "") == name) return &child;
  return nullptr;
}

TEST_F(WholeGameTest, TheLevelsFieldEveryEnemyKindWhereThePlayAreaWakesIt) {
  const auto levels = Engine::Assets::Load<Corvane::Configuration::LevelsConfig>("Configs/LevelsConfig");
  std::set<std::string> fielded;
  float previousCp = 0.0f;
  for (int number = 1; number <= levels->Count(); ++number) {
    SCOPED_TRACE("level " + std::to_string(number));
    const auto level = levels->Level(number);
    EXPECT_GT(level->ChunkCp(), previousCp) << "the recommended CP rises from level to level";
    previousCp = level->ChunkCp();
    const std::vector<ChapterContent> chapters = ChaptersOfLevel(*level);
    EXPECT_GE(chapters.size(), 3u);
    EXPECT_LE(chapters.size(), 6u);
    for (const ChapterContent& chapter : chapters) {
      SCOPED_TRACE(chapter.id);
      const nlohmann::json* volumes = Child(chapter.chunk, "Volumes");
      const nlohmann::json* activator = volumes != nullptr ? Child(*volumes, "EnemyActivator") : nullptr;
      const nlohmann::json* waves = Child(chapter.chunk, "Waves");
      ASSERT_NE(activator, nullptr);
      ASSERT_NE(waves, nullptr);
      const auto& box = activator->at("components").at(0).at("fields");
      const float centerX = box["center"][0].get<float>(), centerZ = box["center"][2].get<float>();
      const float halfX = box["size"][0].get<float>() / 2, halfZ = box["size"][2].get<float>() / 2;
      for (const auto& wave : waves->at("children"))
        for (const auto& enemy : wave.at("children")) {
          const std::string templ = enemy.at("template").get<std::string>();
          const float x = enemy["position"][0].get<float>(), z = enemy["position"][2].get<float>();
          EXPECT_LE(std::abs(x - centerX), halfX) << templ << " stands beside the activator";
          EXPECT_LE(std::abs(z - centerZ), halfZ) << templ << " stands outside its chapter's activator";
          const nlohmann::json enemyTemplate = ReadAsset(templ);
          for (const auto& component : enemyTemplate.at("components"))
            fielded.insert(component.at("type").get<std::string>());
        }
    }
  }
  for (const std::string& component : REQUIRED_COMPONENTS)
    EXPECT_TRUE(fielded.contains(component)) << "no level fields an enemy with " << component;
}

// The recommended CP is the power of the two crossbows in hand: the first level asks no more than
// a new player's pair, and no level asks more than the strongest pair the catalogue holds.
TEST_F(WholeGameTest, TheRecommendedCpIsWithinReachOfTheCrossbowsAPlayerCanHold) {
  const auto levels = Engine::Assets::Load<Corvane::Configuration::LevelsConfig>("Configs/LevelsConfig");
  const auto weapons = Engine::Assets::Load<Corvane::Configuration::WeaponsConfig>("Configs/WeaponsConfig");
  const auto& catalogue = weapons->Weapons();
  ASSERT_GT(catalogue.size(), Corvane::Configuration::WeaponsConfig::SECOND_STARTING_WEAPON_INDEX);
  const int starting = catalogue[Corvane::Configuration::WeaponsConfig::FIRST_STARTING_WEAPON_INDEX].View().CpCount() +
                       catalogue[Corvane::Configuration::WeaponsConfig::SECOND_STARTING_WEAPON_INDEX].View().CpCount();
  std::vector<int> cps;
  for (const auto& weapon : catalogue) cps.push_back(weapon.View().CpCount());
  std::sort(cps.rbegin(), cps.rend());
  const int strongest = cps[0] + cps[1];

  EXPECT_LE(levels->Level(1)->ChunkCp(), static_cast<float>(starting)) << "the tutorial level needs more than a new player holds";
  for (int number = 1; number <= levels->Count(); ++number)
    EXPECT_LE(levels->Level(number)->ChunkCp(), static_cast<float>(strongest)) << "level " << number << " asks for more than any pair";
}

}  // namespace
