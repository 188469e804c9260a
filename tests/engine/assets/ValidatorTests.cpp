// The content check of --validate over a folder with faults of each kind, and over good content.
#include <gtest/gtest.h>

#include <algorithm>

#include "AssetsTestSupport.h"
#include "engine/assets/AssetValidator.h"

using namespace Engine;
using namespace AssetsTest;

namespace {

class ValidatorTest : public AssetsTestBase {};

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
  EXPECT_EQ(report.checkedFiles, 10);
  EXPECT_TRUE(report.problems.empty()) << report.ToString();
  EXPECT_FALSE(report.HasErrors());
}

TEST_F(ValidatorTest, AMissingAssetsDirectoryIsAnError) {
  Assets::SetRootDirectory(DataDir() / "no-such-folder");
  EXPECT_TRUE(AssetValidator::Run().HasErrors());
}

}  // namespace
