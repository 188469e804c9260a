// The content check over a copy of the shipped content: the copy as shipped has nothing to report,
// and each deliberate fault put into it is reported as an error naming its file and JSON path, as
// `corvane --validate` prints them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/TempDir.h"
#include "game/core/GameContent.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Testing::TempDir;

// Every test works on its own copy of the assets, so a fault written by one cannot reach another
// test or the source tree. The asset root and physics layers are set through static calls and
// outlive the fixture, which is why the destructor puts them back.
class BrokenCopyTest : public ::testing::Test {
 protected:
  BrokenCopyTest() {
    // The copy has to be complete before the asset root is pointed at it.
    fs::copy(CORVANE_TEST_DATA_DIR "/../../assets", copy.Path(), fs::copy_options::recursive);
    Engine::Assets::SetRootDirectory(copy.Path());
    Engine::PhysicsLayers::LoadDefault();
  }
  ~BrokenCopyTest() override {
    // The copy member is destroyed only after this body has run, so its folder is still there
    // while the assets are cleared and the root is moved back.
    Engine::Assets::Clear();
    Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
    Engine::PhysicsLayers::Reset();
  }

  // Changes one content file through its parsed form, so the result is still well-formed JSON;
  // faults in the text itself go through Fault::rewrite instead. A file that does not parse throws
  // here and fails the test.
  void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json doc;
    {
      // The inner block closes the reader before the same file is opened, and thereby truncated,
      // for writing.
      std::ifstream in(copy.Path() / file);
      doc = nlohmann::json::parse(in, nullptr, true, true);  // content files may hold comments
    }
    change(doc);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a check reads it. Comments in the original are not written back.
    std::ofstream(copy.Path() / file) << doc.dump(2);
  }

  // What `corvane --validate` runs: every file on its own, then the game's own checks.
  Engine::ValidationReport Check() {
    // A named local, so that it lasts until Validate has returned; a temporary would be gone
    // before the call.
    Engine::CapturingLogSink quiet;
    return Corvane::Core::GameContent::Validate();
  }

  TempDir copy;
};

// The baseline for the fault tests: with an empty report here, an error there comes from the fault
// put in. Problems of any severity count, whereas the fault tests look for errors.
TEST_F(BrokenCopyTest, TheCopyAsShippedHasNothingToReport) {
  const Engine::ValidationReport report = Check();
  // Guards against an empty pass: a check that found no files would have no problems to report
  // either.
  EXPECT_GT(report.checkedFiles, 100);
  EXPECT_TRUE(report.problems.empty()) << report.ToString();
}

// One row of the fault table. A row gives either change or rewrite; if both were empty, the test
// would call an empty std::function and throw. The jsonPath is a JSON pointer to the offending
// value, and an empty one stands for the document as a whole.
struct Fault {
  const char* name;
  const char* file;
  std::function<void(nlohmann::json&)> change;  // empty: `rewrite` gives the file's new text
  const char* jsonPath;
  std::function<std::string(const std::string&)> rewrite = nullptr;
};

// The text cut off halfway.
std::string CutOff(const std::string& text) { return text.substr(0, text.size() / 2); }

// A template of 50,000 nested children: far deeper than any reader may walk.
std::string DeepTemplate(const std::string&) {
  // Each turn of the first loop opens an array and an object, and the second loop closes as many.
  // Two turns would give {"$type": "Template", "children": [{"name": "n", "children": [{"name":
  // "n"}]}]}. The full text is well-formed and 100,001 levels deep, so the depth is its only
  // fault. Being built as a string, it needs no recursive dump in the test.
  std::string text = "{\"$type\": \"Template\"";
  for (int i = 0; i < 50000; ++i) text += ", \"children\": [{\"name\": \"n\"";
  for (int i = 0; i < 50000; ++i) text += "}]";
  return text + "}";
}

// The weapon record of the shipped catalogue whose launcher is a DiagonalBurstLauncherSetting.
nlohmann::json& DiagonalWeapon(nlohmann::json& catalogue) {
  // Returns a reference into the catalogue, so the caller's edit lands in the document that is
  // saved. The record is found by type, but the row using it expects the error under /weapons/0,
  // so it also has to stay first in the list.
  for (auto& weapon : catalogue["weapons"])
    if (weapon["launcherSetting"]["$type"] == "DiagonalBurstLauncherSetting") return weapon;
  // A reference cannot stand for "not found", so the exception ends the test with a clear message.
  throw std::runtime_error("no diagonal burst weapon in the catalogue");
}

class BrokenCopyFaultTest : public BrokenCopyTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(BrokenCopyFaultTest, IsAnErrorNamingTheFileAndPath) {
  const Fault& fault = GetParam();
  // Rows that pass nullptr for change hold an empty function, which tests false here.
  if (fault.change) {
    Edit(fault.file, fault.change);
  } else {
    std::string text;
    {
      // The text is read in full and the reader closed before the file is overwritten. It is never
      // parsed, as the rewritten text need not be valid JSON.
      std::ifstream in(copy.Path() / fault.file);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(copy.Path() / fault.file) << fault.rewrite(text);
  }
  const Engine::ValidationReport report = Check();
  EXPECT_TRUE(report.HasErrors());
  // One fault may set off further errors, so a single match is enough. Severity, file and path
  // must all fit the same problem; a warning at the right place does not count.
  const bool named = std::any_of(report.problems.begin(), report.problems.end(), [&](const Engine::ValidationProblem& p) {
    return p.severity == Engine::LogLevel::Error && p.file == fault.file && p.jsonPath == fault.jsonPath;
  });
  EXPECT_TRUE(named) << report.ToString();
}

// The indices in the edits and in the expected paths follow the shipped content: weapons[2] must
// be reported as /weapons/2, so reordering a list or a template's components means updating its
// rows. The names become part of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenCopyFaultTest,
    ::testing::Values(
        Fault{"WrongType", "Configs/GameConfig.json", [](nlohmann::json& d) { d["cameraStartPosition"] = "high"; },
              "/cameraStartPosition"},
        Fault{"MissingReference", "Configs/GameConfig.json",
              [](nlohmann::json& d) { d["levelsConfig"] = "Configs/NoSuchLevels"; }, "/levelsConfig"},
        Fault{"NoType", "Configs/CharacterConfig.json", [](nlohmann::json& d) { d.erase("$type"); }, ""},
        Fault{"CutOff", "Scenes/Game.json", nullptr, "", CutOff},
        // Numbers: finite always, and inside the range the field declares.
        Fault{"NaNSpeed", "Configs/GameConfig.json", [](nlohmann::json& d) { d["characterSpeed"] = "NaN"; },
              "/characterSpeed"},
        Fault{"InfiniteDistance", "Configs/LevelsConfig.json",
              [](nlohmann::json& d) { d["minDistanceToUpdateChunk"] = "Infinity"; }, "/minDistanceToUpdateChunk"},
        Fault{"ZeroSpeed", "Configs/CharacterConfig.json", [](nlohmann::json& d) { d["movementSpeed"] = 0; },
              "/movementSpeed"},
        Fault{"NegativeSpeed", "Configs/GameConfig.json", [](nlohmann::json& d) { d["activeGameZoneSpeed"] = -5; },
              "/activeGameZoneSpeed"},
        Fault{"NegativeDistance", "Configs/LevelsConfig.json",
              [](nlohmann::json& d) { d["distanceExtendChunkToDelete"] = -1; }, "/distanceExtendChunkToDelete"},
        Fault{"ZeroShotsInterval", "Configs/WeaponsConfig.json",
              [](nlohmann::json& d) { d["weapons"][2]["shotsInterval"] = 0; }, "/weapons/2/shotsInterval"},
        Fault{"MillionBullets", "Configs/WeaponsConfig.json",
              [](nlohmann::json& d) { DiagonalWeapon(d)["launcherSetting"]["countBullets"] = 1000000; },
              "/weapons/0/launcherSetting/countBullets"},
        Fault{"ZeroEnemySpeed", "Prefabs/Enemies/Grunt.json",
              [](nlohmann::json& d) { d["components"][6]["fields"]["speed"] = 0; }, "/components/6/fields/speed"},
        Fault{"ZeroSummonInterval", "Prefabs/Enemies/Warlock.json",
              [](nlohmann::json& d) { d["components"][6]["fields"]["delayBeforeSpawn"] = 0; },
              "/components/6/fields/delayBeforeSpawn"},
        Fault{"ZeroFramesPerSecond", "UI/Screens/GameScreen.json",
              [](nlohmann::json& d) { d["children"][0]["children"][2]["components"][2]["fields"]["fps"] = 0; },
              "/children/0/children/2/components/2/fields/fps"},
        // The catalogue: two starting weapons of one name leave a new player one weapon short.
        Fault{"DuplicateStartingWeapons", "Configs/WeaponsConfig.json",
              [](nlohmann::json& d) { d["weapons"][6]["weaponName"] = d["weapons"][3]["weaponName"]; },
              "/weapons/6/weaponName"},
        // Levels and their chunk streams.
        Fault{"StreamOfNone", "Configs/Levels/Level2.json", [](nlohmann::json& d) { d["chunkType"] = "None"; }, "/chunkType"},
        Fault{"LevelWithoutChunks", "Configs/Levels/Level3.json",
              [](nlohmann::json& d) {
                // Both lists are emptied here, and the error is expected at /order. The next row
                // empties only the chunks and keeps the order, and expects it at /chunks.
                d["chunks"] = nlohmann::json::array();
                d["order"] = nlohmann::json::array();
              },
              "/order"},
        Fault{"NoChunkToGenerate", "Configs/Levels/Level4.json", [](nlohmann::json& d) { d["chunks"] = nlohmann::json::array(); },
              "/chunks"},
        Fault{"NoneInTheOrder", "Configs/Levels/Level5.json", [](nlohmann::json& d) { d["order"][1]["id"] = "None"; },
              "/order/1/id"},
        Fault{"ChunkIdOfNoFile", "Configs/Levels/Level1.json", [](nlohmann::json& d) { d["chunks"][0]["id"] = "Level9_Chapter9"; },
              "/chunks/0/id"},
        Fault{"ChunkIdClimbingOut", "Configs/Levels/Level1.json",
              [](nlohmann::json& d) { d["order"][1]["id"] = "../Configs/GameConfig"; }, "/order/1/id"},
        Fault{"ChunkIdAbsolute", "Configs/Levels/Level1.json", [](nlohmann::json& d) { d["order"][0]["id"] = "/etc/passwd"; },
              "/order/0/id"},
        Fault{"ChunkIdOfAnotherKind", "Configs/Levels/Level1.json", [](nlohmann::json& d) { d["order"][2]["id"] = "Materials"; },
              "/order/2/id"},
        Fault{"RangeAdmittingNoStage", "Configs/Levels/Level1.json",
              [](nlohmann::json& d) { d["chunks"][0]["range"] = {{"min", 3}, {"max", 1}}; }, "/chunks/0/range/max"},
        Fault{"NoLevels", "Configs/LevelsConfig.json", [](nlohmann::json& d) { d["levelsConfig"] = nlohmann::json::array(); },
              "/levelsConfig"},
        // The scene and its application controller.
        Fault{"SceneWithoutController", "Scenes/Game.json",
              [](nlohmann::json& d) { d["children"].erase(d["children"].begin() + 9); }, ""},
        Fault{"ControllerWithoutJoystick", "Scenes/Game.json",
              [](nlohmann::json& d) { d["children"][9]["components"][0]["fields"].erase("joystick"); },
              "/children/9/components/0/fields/joystick"},
        // Asset paths written as plain strings stay inside the assets folder.
        Fault{"TextureOutside", "Chunks/Materials/Bark.json", [](nlohmann::json& d) { d["mainTexture"] = "/etc/passwd"; },
              "/mainTexture"},
        Fault{"FontClimbingOut", "Prefabs/Character/Character.json",
              [](nlohmann::json& d) {
                // Climbs out by a relative path, where the texture row above uses an absolute one.
                d["children"][4]["children"][4]["components"][1]["fields"]["font"] = "../../../usr/share/fonts/x.ttf";
              },
              "/children/4/children/4/components/1/fields/font"},
        Fault{"SpriteOutside", "UI/Menu/ArrowColumn.json",
              [](nlohmann::json& d) { d["children"][0]["components"][1]["fields"]["sprite"] = "/etc/passwd"; },
              "/children/0/components/1/fields/sprite"},
        Fault{"SpriteObjectClimbingOut", "UI/Menu/ArrowColumn.json",
              [](nlohmann::json& d) { d["children"][0]["components"][1]["fields"]["sprite"] = {{"path", "../secret"}}; },
              "/children/0/components/1/fields/sprite/path"},
        // Nesting no reader may walk.
        Fault{"DeepChildren", "UI/Menu/ArrowColumn.json", nullptr, "", DeepTemplate}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
