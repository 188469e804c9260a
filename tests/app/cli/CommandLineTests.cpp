/*
 * Feeds argument lists straight to the parser and checks the options it fills in, or that its
 * error text is not empty when it refuses them.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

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
  // A frame count that was not given is absent, which differs from a count of zero.
  EXPECT_FALSE(ParseCommandLine({}).options.frames.has_value());
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "ten"}, {"--frames", "-1"}, {"--seed", "1x"}, {"--data-dir", ""}, {"--bogus"}};
  // The first argument is enough to label a failure, because each list starts with the option at
  // fault.
  for (const auto& args : bad) EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
}

}  // namespace
