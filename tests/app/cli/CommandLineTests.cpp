/*
 * Checks the general options of ParseCommandLine by handing it argument lists and reading back the
 * options and the error string. An empty error means the list was accepted. The --assets-dir cases
 * also need real paths on disk, because the answer depends on what the path names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/platform/TempDir.h"

using Corvane::App::ParseCommandLine;

namespace {

TEST(CommandLine, ReadsEveryOption) {
  auto r = ParseCommandLine({"--headless", "--frames", "600", "--seed", "42", "--data-dir", "/tmp/x", "--validate"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.validate);
  EXPECT_EQ(r.options.frames, 600);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_FALSE(r.options.help);
  EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
  // With no arguments the frame count is unset rather than 0, so no limit given differs from a
  // limit of zero.
  EXPECT_FALSE(ParseCommandLine({}).options.frames.has_value());
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
  // "1x" begins with a valid number, so it catches a parser that stops at the first character that
  // is not a digit.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "ten"}, {"--frames", "-1"}, {"--seed", "1x"}, {"--data-dir", ""}, {"--bogus"}};
  for (const auto& args : bad) EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
}

// A content author runs or checks a copy of the content: the folder must be there.
TEST(CommandLine, AssetsDirNamesAnExistingFolder) {
  Corvane::Testing::TempDir dir;
  auto r = ParseCommandLine({"--validate", "--assets-dir", dir.Path().string()});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.assetsDir, dir.Path().string());
  EXPECT_TRUE(r.options.validate);
  EXPECT_FALSE(ParseCommandLine({}).options.assetsDir.has_value());

  // A regular file exists but is no folder, so a check for existence alone would let it through.
  std::ofstream(dir.Path() / "file.txt") << "not a folder";
  const std::vector<std::vector<std::string>> bad = {
      {"--assets-dir"},
      {"--assets-dir", ""},
      {"--assets-dir", (dir.Path() / "no-such-folder").string()},
      {"--assets-dir", (dir.Path() / "file.txt").string()},
  };
  for (const auto& args : bad) {
    // The message must name the option, so a refusal for some unrelated reason does not pass.
    auto refused = ParseCommandLine(args);
    EXPECT_NE(refused.error.find("--assets-dir"), std::string::npos) << ::testing::PrintToString(args) << refused.error;
  }
  EXPECT_NE(Corvane::App::UsageText().find("--assets-dir DIR"), std::string::npos);
}

}  // namespace
