// The content check over a copy of the shipped content: the copy as shipped has nothing to report,
// and each deliberate fault put into it is reported as an error naming its file and JSON path, as
// `corvane --validate` prints them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Testing::TempDir;

// Gives every test its own copy of the assets to damage. The asset root and the physics layers are
// shared by the whole process, so the constructor points them at the copy and the destructor
// undoes that. The shipped files are only ever read.
class BrokenCopyTest : public ::testing::Test {
 protected:
  BrokenCopyTest() {
    // Without the recursive option only the files at the top level would be copied, not the
    // folders below it.
    fs::copy(CORVANE_TEST_DATA_DIR "/../../assets", copy.Path(), fs::copy_options::recursive);
    Engine::Assets::SetRootDirectory(copy.Path());
    Engine::PhysicsLayers::LoadDefault();
  }
  ~BrokenCopyTest() override {
    // The members are destroyed after this body, so the root has already left the temporary
    // directory when copy goes.
    Engine::Assets::Clear();
    Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
    Engine::PhysicsLayers::Reset();
  }

  void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json doc;
    {
      // The inner block closes the reader before the same file is opened for writing below.
      std::ifstream in(copy.Path() / file);
      doc = nlohmann::json::parse(in);
    }
    change(doc);
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before a check reads it.
    std::ofstream(copy.Path() / file) << doc.dump(2);
  }

  Engine::ValidationReport Check() {
    // The sink only has to live for the length of the run; the tests judge the returned report,
    // not the log.
    Engine::CapturingLogSink quiet;
    return Engine::AssetValidator::Run();
  }

  TempDir copy;
};

TEST_F(BrokenCopyTest, TheCopyAsShippedHasNothingToReport) {
  const Engine::ValidationReport report = Check();
  // An empty or misplaced copy would have no problems either, so the count shows that files were
  // really checked.
  EXPECT_GT(report.checkedFiles, 100);
  EXPECT_TRUE(report.problems.empty()) << report.ToString();
}

struct Fault {
  const char* name;
  const char* file;
  std::function<void(nlohmann::json&)> change;  // empty: the file is cut off halfway instead
  const char* jsonPath;
};

class BrokenCopyFaultTest : public BrokenCopyTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(BrokenCopyFaultTest, IsAnErrorNamingTheFileAndPath) {
  const Fault& fault = GetParam();
  // A std::function made from nullptr tests false, which is how the CutOff case reaches the other
  // branch.
  if (fault.change) {
    Edit(fault.file, fault.change);
  } else {
    std::string text;
    {
      std::ifstream in(copy.Path() / fault.file);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Half of the text leaves the outer JSON object unclosed: a file of 1001 bytes keeps its first
    // 500.
    std::ofstream(copy.Path() / fault.file) << text.substr(0, text.size() / 2);
  }
  const Engine::ValidationReport report = Check();
  EXPECT_TRUE(report.HasErrors());
  // One fault may bring further problems with it, so a single entry matching severity, file and
  // path is enough.
  const bool named = std::any_of(report.problems.begin(), report.problems.end(), [&](const Engine::ValidationProblem& p) {
    return p.severity == Engine::LogLevel::Error && p.file == fault.file && p.jsonPath == fault.jsonPath;
  });
  EXPECT_TRUE(named) << report.ToString();
}

// An empty path is the JSON pointer of the whole document. It fits a missing root "$type" and a
// file that cannot be parsed, where no member can be named.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenCopyFaultTest,
    ::testing::Values(
        Fault{"WrongType", "Configs/GameConfig.json", [](nlohmann::json& d) { d["cameraStartPosition"] = "high"; },
              "/cameraStartPosition"},
        Fault{"MissingReference", "Configs/GameConfig.json",
              [](nlohmann::json& d) { d["levelsConfig"] = "Configs/NoSuchLevels"; }, "/levelsConfig"},
        Fault{"NoType", "Configs/CharacterConfig.json", [](nlohmann::json& d) { d.erase("$type"); }, ""},
        Fault{"CutOff", "Scenes/Game.json", nullptr, ""}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
