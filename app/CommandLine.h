#pragma once
// The options of the `corvane` executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::App {

struct Options {
  bool headless = false;
  bool help = false;
  bool validate = false;
  std::optional<int> frames;         // stop after this many frames
  std::optional<uint64_t> seed;      // seed of the engine's random generator
  std::optional<std::string> dataDir;  // where the player's record lives
  std::optional<std::string> screenshot;  // PNG of the last frame (window runs); frames default to 1
  bool autoplay = false;             // the bot plays, through scripted touches
  std::optional<int> levels;         // autoplay: levels to play (default: every level once)
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace Corvane::App
