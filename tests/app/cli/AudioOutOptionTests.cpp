/*
 * Checks that --audio-out keeps the file name it is given, stays unset when absent, is refused
 * with a missing or empty value, and is listed in the usage text.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using Corvane::App::ParseCommandLine;

namespace {

TEST(CommandLine, AudioOutNamesTheWavFileTheRunsSoundGoesTo) {
  auto r = ParseCommandLine({"--headless", "--autoplay", "--levels", "1", "--audio-out", "mix.wav"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.audioOut, "mix.wav");
  EXPECT_FALSE(ParseCommandLine({"--headless"}).options.audioOut.has_value());
  EXPECT_NE(ParseCommandLine({"--audio-out"}).error, "");
  EXPECT_NE(ParseCommandLine({"--audio-out", ""}).error, "");
  EXPECT_NE(Corvane::App::UsageText().find("--audio-out FILE"), std::string::npos);
}

}  // namespace
