// The content check of --validate over a folder with faults of each kind, and over good content.
#include <gtest/gtest.h>

#include <algorithm>

#include "AssetsTestSupport.h"
#include "engine/assets/AssetValidator.h"

using namespace Engine;
using namespace AssetsTest;

namespace {

class ValidatorTest : public AssetsTestBase {};

// Severity, file and path must match exactly, the message only in part. An empty path asks for a
// problem that belongs to the file as a whole.
bool Has(const ValidationReport& report, LogLevel severity, const std::string& file, const std::string& path,
         const std::string& text) {
  return std::any_of(report.problems.begin(), report.problems.end(), [&](const ValidationProblem& p) {
    return p.severity == severity && p.file == file && p.jsonPath == path && p.message.find(text) != std::string::npos;
  });
}

TEST_F(ValidatorTest, EveryFaultIsReportedWithItsFileAndJsonPath) {
  Assets::SetRootDirectory(DataDir() / "broken");
  ValidationReport report = AssetValidator::Run();

  EXPECT_EQ(report.checkedFiles, 6) << "the .json files; Notes.txt has no loader";
  EXPECT_TRUE(Has(report, LogLevel::Error, "BadField.json", "/components/0/fields/speed", "expected a number, found a string"));
  EXPECT_TRUE(Has(report, LogLevel::Error, "BadField.json", "/components/0/fields/speed",
                  "(linked from UsesBad.json at /components/0/fields/prefab)"));
  EXPECT_TRUE(Has(report, LogLevel::Error, "BadConfig.json", "/weapons/0/launcher/$type",
                  "unknown type 'BurstSeting' (did you mean 'BurstSetting'?)"));
  EXPECT_TRUE(Has(report, LogLevel::Error, "NoType.json", "", "the file has no \"$type\""));
  EXPECT_TRUE(Has(report, LogLevel::Warning, "Warns.json", "", "Filler on Warner has nothing to fill"))
      << "what OnCheckContent logs is reported";
  EXPECT_EQ(report.ErrorCount(), 4);
  EXPECT_EQ(report.problems.size(), 5u) << report.ToString();
  EXPECT_NE(report.ToString().find("error: NoType.json: the file has no \"$type\""), std::string::npos);
  EXPECT_FALSE(Assets::IsValidating());
  EXPECT_EQ(Assets::LoadedCount(), 0);
}

TEST_F(ValidatorTest, GoodContentHasNothingToReport) {
  ValidationReport report = AssetValidator::Run();
  EXPECT_EQ(report.checkedFiles, 11);
  EXPECT_TRUE(report.problems.empty()) << report.ToString();
  EXPECT_FALSE(report.HasErrors());
}

// Files nested far deeper than content ever is: a template of 50,000 nested children, a config
// record and a settings file. Each is refused as damage naming its file, with no stack to
// overflow, and loading the template by path is refused the same way.
TEST_F(ValidatorTest, JsonNestedTooDeepIsAnErrorNamingTheFile) {
  ScratchDir dir;
  std::string deepTemplate = "{\"$type\": \"Template\"";
  for (int i = 0; i < 50000; ++i) deepTemplate += ", \"children\": [{\"name\": \"n\"";
  for (int i = 0; i < 50000; ++i) deepTemplate += "}]";
  deepTemplate += "}";
  dir.Write("Deep.json", deepTemplate);
  dir.Write("DeepRecord.json", "{\"$type\": \"Bounded\", \"waits\": " + std::string(100, '[') + std::string(100, ']') + "}");
  dir.Write("Settings/Deep.json", std::string(70, '[') + std::string(70, ']'));
  // Within the limit (63 levels here) a template still loads.
  std::string atTheLimit = "{\"$type\": \"Template\"";
  for (int i = 0; i < 31; ++i) atTheLimit += ", \"children\": [{\"name\": \"n\"";
  for (int i = 0; i < 31; ++i) atTheLimit += "}]";
  dir.Write("AtTheLimit.json", atTheLimit + "}");
  Assets::SetRootDirectory(dir.Path());

  ValidationReport report = AssetValidator::Run();
  for (const char* file : {"Deep.json", "DeepRecord.json", "Settings/Deep.json"})
    EXPECT_TRUE(Has(report, LogLevel::Error, file, "", "nests deeper than 64 levels")) << file << "\n" << report.ToString();
  EXPECT_EQ(report.ErrorCount(), 3) << report.ToString();
  ContentError e = CatchContentError([] { Assets::LoadTemplate("Deep"); });
  EXPECT_EQ(e.File(), "Deep.json");
  EXPECT_NO_THROW(Assets::LoadTemplate("AtTheLimit"));
}

TEST_F(ValidatorTest, AMissingAssetsDirectoryIsAnError) {
  Assets::SetRootDirectory(DataDir() / "no-such-folder");
  // The missing folder has to show up in the report; an exception out of Run would fail the test.
  EXPECT_TRUE(AssetValidator::Run().HasErrors());
}

}  // namespace
