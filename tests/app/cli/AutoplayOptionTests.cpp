// The bot's options: --autoplay alone plays every level; --levels only makes sense with it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

using Corvane::App::ParseCommandLine;

namespace {

// Options may come in any order, so the need for --autoplay can only be judged once all arguments
// are read: the last case gives --levels first and still passes. A count that was not given stays
// nullopt instead of turning into a number.
TEST(AutoplayOption, ReadsAutoplayAndLevelsInAnyOrder) {
  struct Case {
    std::vector<std::string> args;
    bool autoplay;
    std::optional<int> levels;
  };
  const std::vector<Case> cases = {
      {{}, false, std::nullopt},
      {{"--autoplay"}, true, std::nullopt},
      {{"--autoplay", "--levels", "3"}, true, 3},
      {{"--levels", "1", "--autoplay", "--headless", "--seed", "7"}, true, 1},
  };
  for (const Case& c : cases) {
    auto r = ParseCommandLine(c.args);
    // Stops at the first refused case, since its options would mean nothing.
    ASSERT_EQ(r.error, "") << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.options.autoplay, c.autoplay) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.options.levels, c.levels) << ::testing::PrintToString(c.args);
  }
  // The other options keep their meaning next to the bot's.
  auto r = ParseCommandLine({"--autoplay", "--levels", "2", "--headless", "--seed", "9", "--frames", "100"});
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.seed, 9u);
  EXPECT_EQ(r.options.frames, 100);
}

// The first five have the bot switched on and fail on the count alone: missing, zero, negative, a
// word, and a number with trailing text. The last has a good count but no --autoplay.
TEST(AutoplayOption, RefusesBadLevelCounts) {
  const std::vector<std::vector<std::string>> bad = {
      {"--autoplay", "--levels"},        {"--autoplay", "--levels", "0"},  {"--autoplay", "--levels", "-2"},
      {"--autoplay", "--levels", "two"}, {"--autoplay", "--levels", "2x"}, {"--levels", "2"},
  };
  for (const auto& args : bad) EXPECT_NE(ParseCommandLine(args).error, "") << ::testing::PrintToString(args);
}

}  // namespace
