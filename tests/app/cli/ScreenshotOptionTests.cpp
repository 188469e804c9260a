/*
 * Checks how --screenshot combines with --frames and --headless in the parser; no picture is
 * taken.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using Corvane::App::ParseCommandLine;

namespace {

TEST(CommandLine, ScreenshotNamesAFileAndTheFrameToShoot) {
  auto r = ParseCommandLine({"--screenshot", "shot.png", "--frames", "30"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.screenshot, "shot.png");
  EXPECT_EQ(r.options.frames, 30);
  // Without a frame count the first frame is shot.
  EXPECT_EQ(ParseCommandLine({"--screenshot", "shot.png"}).options.frames, 1);

  // A missing or empty file name is refused, and so are two valid options that exclude each other:
  // headless, or zero frames, with a screenshot.
  const std::vector<std::vector<std::string>> bad = {
      {"--screenshot"}, {"--screenshot", ""}, {"--screenshot", "a.png", "--headless"}, {"--frames", "0", "--screenshot", "a.png"}};
  for (const auto& args : bad) EXPECT_NE(ParseCommandLine(args).error, "") << args.back();
}

}  // namespace
