// The options that make the game look like a given phone: the window size in pixels, the
// density the game is told and the notch bands cut off the safe area.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "engine/core/Screen.h"

using Corvane::App::Options;
using Corvane::App::ParseCommandLine;
using Corvane::App::SafeAreaInsets;
using Corvane::App::WindowSize;

namespace {

// Each option fills only its own field and leaves the others nullopt, so code reading them can
// tell "not given" from a value. The 1x1 and 16384x16384 cases are accepted limits; 16385 is
// refused in the next test. The last case mixes the order and adds an unrelated option.
TEST(PhoneScreenOptions, ReadsSizeDensityAndInsets) {
  struct Case {
    std::vector<std::string> args;
    std::optional<WindowSize> size;
    std::optional<float> dpi;
    std::optional<SafeAreaInsets> insets;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt, std::nullopt, std::nullopt},
      {{"--window-size", "720x1280"}, WindowSize{720, 1280}, std::nullopt, std::nullopt},
      {{"--window-size", "1x1"}, WindowSize{1, 1}, std::nullopt, std::nullopt},
      {{"--window-size", "16384x16384"}, WindowSize{16384, 16384}, std::nullopt, std::nullopt},
      {{"--dpi", "515"}, std::nullopt, 515.0f, std::nullopt},
      {{"--dpi", "420.5"}, std::nullopt, 420.5f, std::nullopt},
      {{"--safe-area", "100,0"}, std::nullopt, std::nullopt, SafeAreaInsets{100, 0}},
      // Insets are checked against the window only when its size is given.
      {{"--safe-area", "0,5000"}, std::nullopt, std::nullopt, SafeAreaInsets{0, 5000}},
      {{"--safe-area", "90,48", "--dpi", "400", "--window-size", "1080x2400", "--headless"},
       WindowSize{1080, 2400}, 400.0f, SafeAreaInsets{90, 48}},
  };
  for (const Case& c : cases) {
    auto r = ParseCommandLine(c.args);
    // An assertion rather than an expectation, because the options of a refused command line are
    // not worth comparing.
    ASSERT_EQ(r.error, "") << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.options.windowSize, c.size) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.options.dpi, c.dpi) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.options.safeArea, c.insets) << ::testing::PrintToString(c.args);
  }
}

// Covers a missing value, a malformed one, one out of range and text left over after a number.
// Density is refused at 49 and 2001, and also for "nan" and "inf", which a plain float conversion
// would accept. The two window and inset pairs are well formed one by one and fail only together:
// 640 + 640 uses up all 1280 rows, and 1300 is more than there are.
TEST(PhoneScreenOptions, RefusesWhatNoScreenCouldBe) {
  const std::vector<std::vector<std::string>> bad = {
      {"--window-size"},
      {"--window-size", ""},
      {"--window-size", "1080"},
      {"--window-size", "1080x"},
      {"--window-size", "x1920"},
      {"--window-size", "1080*1920"},
      {"--window-size", "0x1920"},
      {"--window-size", "1080x-1"},
      {"--window-size", "16385x100"},
      {"--window-size", "1080x1920x3"},
      {"--window-size", " 1080x1920"},
      {"--dpi"},
      {"--dpi", "0"},
      {"--dpi", "-300"},
      {"--dpi", "49"},
      {"--dpi", "2001"},
      {"--dpi", "nan"},
      {"--dpi", "inf"},
      {"--dpi", "400dpi"},
      {"--safe-area"},
      {"--safe-area", "100"},
      {"--safe-area", "100,"},
      {"--safe-area", "-1,0"},
      {"--safe-area", "0,-1"},
      {"--safe-area", "1,2,3"},
      // Bands that cover the whole window leave nothing to lay out.
      {"--window-size", "720x1280", "--safe-area", "640,640"},
      {"--safe-area", "1300,0", "--window-size", "720x1280"},
  };
  for (const auto& args : bad) {
    // When size and insets contradict each other, the message has to blame --safe-area in either
    // order. With the size first, the expected name is therefore the third argument; in the other
    // lists it is the first.
    auto r = ParseCommandLine(args);
    EXPECT_NE(r.error, "") << ::testing::PrintToString(args);
    // The message names the option that was wrong.
    const std::string& option = args.front() == "--window-size" && args.size() > 2 ? args[2] : args.front();
    EXPECT_NE(r.error.find(option), std::string::npos) << r.error;
  }
}

// The placeholders are part of the searched text, so rewording the value format in the usage text
// fails here too.
TEST(PhoneScreenOptions, HelpListsThem) {
  const std::string usage = Corvane::App::UsageText();
  for (const char* option : {"--window-size WxH", "--dpi D", "--safe-area T,B"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// Follows the options one step further, from the parsed command line into the settings the window
// is opened with.
TEST(PhoneScreenOptions, WindowKeepsExactlyTheSizeAskedFor) {
  auto r = ParseCommandLine({"--window-size", "1440x3200", "--dpi", "515", "--safe-area", "120,60"});
  ASSERT_EQ(r.error, "");
  const Engine::WindowSettings asked = Corvane::App::WindowSettingsFor(r.options);
  EXPECT_EQ(asked.width, 1440);
  EXPECT_EQ(asked.height, 3200);
  // Fitting to the display could change the size, so asking for an exact size has to switch it
  // off.
  EXPECT_FALSE(asked.fitToDisplay);
  EXPECT_FLOAT_EQ(asked.dpi, 515.0f);
  EXPECT_EQ(asked.safeAreaTop, 120);
  EXPECT_EQ(asked.safeAreaBottom, 60);

  // Without the options the window is the usual one, fitted to the display.
  const Engine::WindowSettings usual = Corvane::App::WindowSettingsFor(Options{});
  // Comparing with default-constructed settings keeps the usual size out of this test, so changing
  // the default does not break it.
  const Engine::WindowSettings defaults;
  EXPECT_EQ(usual.width, defaults.width);
  EXPECT_EQ(usual.height, defaults.height);
  EXPECT_TRUE(usual.fitToDisplay);
  // Zero is what the settings carry when no density was given.
  EXPECT_EQ(usual.dpi, 0.0f);
  EXPECT_EQ(usual.safeAreaTop + usual.safeAreaBottom, 0);
}

// Without a window the same options go into the static Screen values instead. Those are shared by
// the whole process, so the test resets them before reading the defaults, before each case and at
// the end.
TEST(PhoneScreenOptions, HeadlessScreenIsThePhoneAskedFor) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
    float dpi;
    Engine::SafeArea area;  // from the bottom-left corner
  };
  // Reset comes first so that the values read next are the real defaults and not what an earlier
  // test left behind.
  Engine::Screen::Reset();
  const int w0 = Engine::Screen::Width(), h0 = Engine::Screen::Height();
  const float dpi0 = Engine::Screen::Dpi();
  // The area is measured from the bottom, so the bottom inset becomes y and both insets come off
  // the height: for 1080x2400 with 100,40 that gives y = 40 and height 2400 - 100 - 40 = 2260.
  const std::vector<Case> cases = {
      {{}, w0, h0, dpi0, {0, 0, float(w0), float(h0)}},
      {{"--window-size", "720x1280", "--dpi", "320"}, 720, 1280, 320.0f, {0, 0, 720, 1280}},
      {{"--window-size", "1080x2400", "--safe-area", "100,40"}, 1080, 2400, dpi0, {0, 40, 1080, 2260}},
      // Insets taller than the default screen are ignored there rather than turned negative.
      {{"--safe-area", "0,5000"}, w0, h0, dpi0, {0, 0, float(w0), float(h0)}},
  };
  for (const Case& c : cases) {
    // Without this, a case that gives no size or density would see those of the case before it.
    Engine::Screen::Reset();
    auto r = ParseCommandLine(c.args);
    ASSERT_EQ(r.error, "") << ::testing::PrintToString(c.args);
    Corvane::App::SetHeadlessScreen(r.options);
    EXPECT_EQ(Engine::Screen::Width(), c.width) << ::testing::PrintToString(c.args);
    EXPECT_EQ(Engine::Screen::Height(), c.height) << ::testing::PrintToString(c.args);
    EXPECT_FLOAT_EQ(Engine::Screen::Dpi(), c.dpi) << ::testing::PrintToString(c.args);
    const Engine::SafeArea a = Engine::Screen::GetSafeArea();
    EXPECT_FLOAT_EQ(a.x, c.area.x);
    EXPECT_FLOAT_EQ(a.y, c.area.y) << ::testing::PrintToString(c.args);
    EXPECT_FLOAT_EQ(a.width, c.area.width);
    EXPECT_FLOAT_EQ(a.height, c.area.height) << ::testing::PrintToString(c.args);
  }
  // Leaves the defaults in place for whatever test runs next in this process.
  Engine::Screen::Reset();
}

}  // namespace
