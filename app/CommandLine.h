#pragma once
// The options of the `corvane` executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::App {

// A window size in pixels.
struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// How much of the screen's top and bottom edges a phone's notch, camera cut-out or gesture bar
// covers, in pixels: the interface keeps its controls out of those bands.
struct SafeAreaInsets {
  int top = 0;
  int bottom = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

struct Options {
  bool headless = false;
  bool help = false;
  bool validate = false;
  std::optional<int> frames;         // stop after this many frames
  std::optional<uint64_t> seed;      // seed of the engine's random generator
  std::optional<std::string> dataDir;  // where the player's record lives
  std::optional<std::string> assetsDir;  // the content to run or check (default: the build's assets)
  std::optional<std::string> screenshot;  // PNG of the last frame (window runs); frames default to 1
  bool autoplay = false;             // the bot plays, through scripted touches
  std::optional<int> levels;         // autoplay: levels to play (default: every level once)
  // The phone to pretend to be: the window's (or the headless screen's) size in pixels, the
  // density it reports and the bands a notch covers.
  std::optional<WindowSize> windowSize;
  std::optional<float> dpi;
  std::optional<SafeAreaInsets> safeArea;
  // Where the run's sound goes instead of the sound device: a 16-bit WAV rendered at the game's
  // own clock.
  std::optional<std::string> audioOut;
  // Analytics: this run's answer to sharing usage data, and the address uploads go to instead of
  // the settings' one. A headless run uploads only when both are given.
  std::optional<bool> analyticsConsent;
  std::optional<std::string> analyticsEndpoint;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The pieces of the command line the developer tools share with the game: "WxH", a density
// and "top,bottom". Each answers false (and leaves `out` alone) for text it does not accept.
bool ParseWindowSize(const std::string& text, WindowSize& out);
bool ParseDpi(const std::string& text, float& out);
bool ParseSafeAreaInsets(const std::string& text, SafeAreaInsets& out);
std::string UsageText();

}  // namespace Corvane::App
