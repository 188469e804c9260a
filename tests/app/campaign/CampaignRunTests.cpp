// A campaign played by the real executable: a fresh data folder, the bot playing one level per
// launch, the process started again each time, until a weapon has been won. What each launch
// stores must be what the player earned: sessions counted, won levels kept, the next launch
// offering the level after them, owned crossbows never lost, and the won one put into a hand.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "game/model/Player.h"
#include "game/utils/Prefs.h"

extern char** environ;

namespace {

using Corvane::Model::Player;
using Corvane::Testing::TempDir;

// Enough launches for the weapon bar to fill from nothing; more means no weapon is ever won.
constexpr int MAX_LAUNCHES = 5;

struct Launch {
  int exitCode = -1;
  std::string output;
};

// Runs the game with `arguments`, its output (stdout and stderr) into `logFile`.
Launch RunGame(const std::vector<std::string>& arguments, const std::filesystem::path& logFile) {
  std::vector<std::string> args{CORVANE_EXE};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  Launch launch;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return launch;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) launch.exitCode = WEXITSTATUS(status);
  std::ifstream in(logFile);
  std::stringstream text;
  text << in.rdbuf();
  launch.output = text.str();
  return launch;
}

Player StoredPlayer(const std::filesystem::path& dataDir) {
  Engine::PrefsStore store(dataDir);
  auto player = Player::FromJson(store.GetString(Corvane::Utils::Prefs::PlayerDataKey, ""));
  EXPECT_TRUE(player.has_value()) << "no player record in " << dataDir;
  return player.value_or(Player{});
}

struct Outcome {
  int level;
  bool won;
};

// The bot's own lines: "Autoplay: level 2 won in 3416 frames, ..." or "... lost ...".
std::vector<Outcome> Outcomes(const std::string& output) {
  static const std::regex line(R"(Autoplay: level (\d+) (won|lost))");
  std::vector<Outcome> out;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
    out.push_back({std::stoi((*it)[1]), (*it)[2] == "won"});
  return out;
}

TEST(CampaignRun, EveryLaunchKeepsWhatThePlayerEarnedUntilAWeaponIsWonAndHeld) {
  TempDir data;
  const std::string dataDir = data.Path().string();
  Player before;  // a new player: nothing stored yet
  bool first = true;
  bool weaponWon = false;
  for (int launchNumber = 1; launchNumber <= MAX_LAUNCHES && !weaponWon; ++launchNumber) {
    SCOPED_TRACE("launch " + std::to_string(launchNumber));
    const Launch launch = RunGame({"--autoplay", "--headless", "--levels", "1", "--seed", std::to_string(launchNumber),
                                   "--data-dir", dataDir},
                                  data / ("launch-" + std::to_string(launchNumber) + ".log"));
    ASSERT_EQ(launch.exitCode, 0) << launch.output;
    const std::vector<Outcome> outcomes = Outcomes(launch.output);
    ASSERT_EQ(outcomes.size(), 1u) << launch.output;

    const Player after = StoredPlayer(data.Path());
    // The menu offers the level after the ones won; the first is the new player's tutorial run.
    EXPECT_EQ(outcomes[0].level, before.CompletedLevels + 1);
    if (first) {
      EXPECT_TRUE(outcomes[0].won) << "the starting crossbows must win the first level";
    }
    EXPECT_EQ(after.CompletedLevels, before.CompletedLevels + (outcomes[0].won ? 1 : 0));
    EXPECT_TRUE(after.IsTutorialComplete);
    if (!first) {
      EXPECT_EQ(after.SessionCount, before.SessionCount + 1);
    }
    for (const std::string& owned : before.WeaponsNameList)
      EXPECT_NE(std::find(after.WeaponsNameList.begin(), after.WeaponsNameList.end(), owned),
                after.WeaponsNameList.end())
          << owned << " was lost";
    // Both hands always hold something the player owns.
    for (const std::string& hand : {after.WeaponNameLeftHand(), after.WeaponNameRightHand()})
      EXPECT_NE(std::find(after.WeaponsNameList.begin(), after.WeaponsNameList.end(), hand), after.WeaponsNameList.end())
          << hand;

    if (!first && after.WeaponsNameList.size() > before.WeaponsNameList.size()) {
      weaponWon = true;
      // The bot claims the offered crossbow on the final screen and puts it into the left hand.
      EXPECT_EQ(after.WeaponNameLeftHand(), after.WeaponsNameList.back());
    }
    if (first && after.WeaponsNameList.size() > 2) weaponWon = true;  // won on the very first level
    before = after;
    first = false;
  }
  EXPECT_TRUE(weaponWon) << "no weapon won in " << MAX_LAUNCHES << " launches";
}

// A content author checks and runs a copy of the content with --assets-dir: the copy is what is
// checked and what runs, and a fault put into it stops both with the file and the JSON path.
TEST(CampaignRun, TheAssetsDirOptionChecksAndRunsACopyOfTheContent) {
  struct Case {
    const char* name;
    const char* file;                               // the file changed in the copy
    std::function<void(nlohmann::json&)> change;    // empty: the copy as shipped
    int validateExit;
    int runExit;
    const char* reported;                           // in both outputs
  };
  const std::vector<Case> cases = {
      {"as shipped", nullptr, nullptr, 0, 0, "0 errors"},
      {"a speed of 0", "Configs/GameConfig.json", [](nlohmann::json& d) { d["characterSpeed"] = 0; }, 1, 1,
       "Configs/GameConfig.json: /characterSpeed: expected a number more than 0, found 0"},
      {"no application controller", "Scenes/Game.json",
       [](nlohmann::json& d) {
         auto& children = d["children"];
         children.erase(std::remove_if(children.begin(), children.end(),
                                       [](const nlohmann::json& c) { return c.value("name", "") == "Meta"; }),
                        children.end());
       },
       1, 1, "Scenes/Game.json: the game scene has no Meta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work;
    const std::filesystem::path copy = work.Path() / "content";
    std::filesystem::copy(CORVANE_TEST_DATA_DIR "/../../assets", copy, std::filesystem::copy_options::recursive);
    if (c.change) {
      nlohmann::json doc;
      {
        std::ifstream in(copy / c.file);
        doc = nlohmann::json::parse(in, nullptr, true, true);
      }
      c.change(doc);
      std::ofstream(copy / c.file) << doc.dump(2);
    }
    const Launch check = RunGame({"--validate", "--assets-dir", copy.string()}, work / "validate.log");
    EXPECT_EQ(check.exitCode, c.validateExit) << check.output;
    EXPECT_NE(check.output.find(c.reported), std::string::npos) << check.output;

    const Launch run = RunGame({"--headless", "--frames", "30", "--seed", "7", "--assets-dir", copy.string(), "--data-dir",
                                (work / "data").string()},
                               work / "run.log");
    EXPECT_EQ(run.exitCode, c.runExit) << run.output;
    if (c.runExit != 0) {
      EXPECT_NE(run.output.find(c.reported), std::string::npos) << run.output;
    }
  }
}

}  // namespace
