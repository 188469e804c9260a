/*
 * Turns the program's arguments into an Options value or a single error message, and holds the
 * help text. ParseCommandLine walks the arguments once, storing a value after it passes its own
 * check, and stops at the first problem. Rules that involve two options wait until the walk is
 * over, so the order on the command line does not matter to them. The number and pair helpers
 * parse into locals and hand a result over once it is complete and in range. Callers must look at
 * the error before using the options, because a failed parse still returns whatever was read up to
 * then.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <string>

#include "engine/platform/UploadEndpoint.h"

namespace Corvane::App {

namespace {

// Succeeds when the whole text is one number that fits T. from_chars skips no leading spaces and
// takes no plus sign; empty or overflowing text sets ec. The end pointer check refuses trailing
// characters: "12px" stops after 12 and fails, although out already holds 12, so pass a local and
// use it after success.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Larger than any phone or desktop display, small enough that no size overflows an int.
constexpr int MAX_WINDOW_SIDE = 16384;
// Both limits are inclusive. The --dpi error message and the usage text spell out 50 and 2000 by
// hand, so change them together with these constants.
constexpr float MIN_DPI = 50.0f;
constexpr float MAX_DPI = 2000.0f;

// Splits at the first separator: "1080x2400" gives 1080 and 2400, while "1x2x3" fails because
// "2x3" is not a number. A missing half is empty text and fails too. When the second half is bad,
// first has already been written.
bool SplitPair(const std::string& text, char separator, int& first, int& second) {
  const size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  return ParseNumber(text.substr(0, at), first) && ParseNumber(text.substr(at + 1), second);
}

}  // namespace

bool ParseWindowSize(const std::string& text, WindowSize& out) {
  int width = 0, height = 0;
  if (!SplitPair(text, 'x', width, height)) return false;
  // Both ends are allowed, so 1x1 and 16384x16384 pass. out is assigned after this check, which
  // keeps the promise that a refused text leaves it alone.
  if (width < 1 || height < 1 || width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE) return false;
  out = {width, height};
  return true;
}

bool ParseDpi(const std::string& text, float& out) {
  float dpi = 0.0f;
  // The range test is written as a negated "inside" test because from_chars can read "nan" into a
  // float. Comparisons with NaN are false, so it is refused here; testing dpi < MIN_DPI || dpi >
  // MAX_DPI would let it through.
  if (!ParseNumber(text, dpi) || !(dpi >= MIN_DPI && dpi <= MAX_DPI)) return false;
  out = dpi;
  return true;
}

bool ParseSafeAreaInsets(const std::string& text, SafeAreaInsets& out) {
  int top = 0, bottom = 0;
  if (!SplitPair(text, ',', top, bottom) || top < 0 || bottom < 0) return false;
  out = {top, bottom};
  return true;
}

// Expects the arguments without the program name. A repeated option overwrites its earlier value,
// so the last one counts. --help does not end the walk: a bad option after it still produces an
// error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the current option's value, whatever it looks like. Advancing i
    // through the reference capture keeps the loop from reading that value as an option. On null
    // the error is already set, so the branches just return; otherwise the pointer refers into
    // args.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        result.error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--validate") {
      o.validate = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--levels") {
      const std::string* v = value("--levels");
      if (v == nullptr) return result;
      int levels = 0;
      // Zero is refused here; GameSession::Start passes 0 to the bot when --levels was not given.
      if (!ParseNumber(*v, levels) || levels < 1) {
        result.error = "--levels needs a whole number of levels, 1 or more, not '" + *v + "'";
        return result;
      }
      o.levels = levels;
    } else if (arg == "--frames") {
      const std::string* v = value("--frames");
      if (v == nullptr) return result;
      int frames = 0;
      // Zero is a valid count: the loop then ends before its first step. Combined with
      // --screenshot it is refused further down.
      if (!ParseNumber(*v, frames) || frames < 0) {
        result.error = "--frames needs a whole number of frames, 0 or more, not '" + *v + "'";
        return result;
      }
      o.frames = frames;
    } else if (arg == "--seed") {
      const std::string* v = value("--seed");
      if (v == nullptr) return result;
      uint64_t seed = 0;
      // The unsigned type makes from_chars refuse a minus sign, so "-1" is an error and does not
      // wrap to a huge seed.
      if (!ParseNumber(*v, seed)) {
        result.error = "--seed needs a whole number, not '" + *v + "'";
        return result;
      }
      o.seed = seed;
    } else if (arg == "--data-dir") {
      const std::string* v = value("--data-dir");
      if (v == nullptr) return result;
      if (v->empty()) {
        result.error = "--data-dir needs a folder";
        return result;
      }
      o.dataDir = *v;
    } else if (arg == "--assets-dir") {
      const std::string* v = value("--assets-dir");
      if (v == nullptr) return result;
      std::error_code ec;
      // The error_code overload answers false when the path cannot be examined, where the other
      // one would throw. main calls this parser outside its try block, so an exception would not
      // be caught there.
      if (v->empty() || !std::filesystem::is_directory(*v, ec)) {
        result.error = "--assets-dir needs an existing folder of content (a copy of assets/), not '" + *v + "'";
        return result;
      }
      o.assetsDir = *v;
    } else if (arg == "--screenshot") {
      const std::string* v = value("--screenshot");
      if (v == nullptr) return result;
      if (v->empty()) {
        result.error = "--screenshot needs a file name";
        return result;
      }
      o.screenshot = *v;
    } else if (arg == "--window-size") {
      const std::string* v = value("--window-size");
      if (v == nullptr) return result;
      WindowSize size;
      if (!ParseWindowSize(*v, size)) {
        result.error = "--window-size needs WIDTHxHEIGHT in pixels (say 1080x2400), each side 1 to " +
                       std::to_string(MAX_WINDOW_SIDE) + ", not '" + *v + "'";
        return result;
      }
      o.windowSize = size;
    } else if (arg == "--dpi") {
      const std::string* v = value("--dpi");
      if (v == nullptr) return result;
      float dpi = 0.0f;
      if (!ParseDpi(*v, dpi)) {
        result.error = "--dpi needs a screen density in dots per inch from 50 to 2000, not '" + *v + "'";
        return result;
      }
      o.dpi = dpi;
    } else if (arg == "--safe-area") {
      const std::string* v = value("--safe-area");
      if (v == nullptr) return result;
      SafeAreaInsets insets;
      if (!ParseSafeAreaInsets(*v, insets)) {
        result.error = "--safe-area needs TOP,BOTTOM insets in pixels, 0 or more (say 100,0), not '" + *v + "'";
        return result;
      }
      o.safeArea = insets;
    } else if (arg == "--audio-out") {
      const std::string* v = value("--audio-out");
      if (v == nullptr) return result;
      if (v->empty()) {
        result.error = "--audio-out needs a file name";
        return result;
      }
      o.audioOut = *v;
    } else if (arg == "--analytics-consent") {
      const std::string* v = value("--analytics-consent");
      if (v == nullptr) return result;
      // The match is exact, so "Yes" is refused. Leaving the option out keeps the optional empty,
      // which is a third state apart from yes and no.
      if (*v != "yes" && *v != "no") {
        result.error = "--analytics-consent needs yes or no, not '" + *v + "'";
        return result;
      }
      o.analyticsConsent = *v == "yes";
    } else if (arg == "--analytics-endpoint") {
      const std::string* v = value("--analytics-endpoint");
      if (v == nullptr) return result;
      // The address is not repeated: it may carry a user name or a token.
      if (!Engine::UploadEndpoint::IsAllowed(*v)) {
        result.error = std::string("--analytics-endpoint needs ") + Engine::UploadEndpoint::RULE;
        return result;
      }
      o.analyticsEndpoint = *v;
    } else {
      // Arguments are compared whole, so "--frames=5" and stray words without dashes end up here
      // as well.
      result.error = "unknown option '" + arg + "'";
      return result;
    }
  }
  if (o.levels && !o.autoplay) {
    result.error = "--levels says how many levels the bot plays; it needs --autoplay";
    return result;
  }
  // Insets that add up to exactly the height are refused too: 100 and 2300 leave no row of a 2400
  // pixel window.
  if (o.safeArea && o.windowSize && o.safeArea->top + o.safeArea->bottom >= o.windowSize->height) {
    result.error = "--safe-area leaves nothing of the " + std::to_string(o.windowSize->height) +
                   " pixel tall window: the insets must add up to less than its height";
    return result;
  }
  if (o.screenshot) {
    // This catches an explicit --headless. A machine that turns out to have no display is handled
    // later, in GameSession::Start.
    if (o.headless) {
      result.error = "--screenshot needs the window; it cannot be combined with --headless";
      return result;
    }
    // An empty optional does not compare equal to 0, so a missing --frames passes this test and
    // gets its default below.
    if (o.frames == 0) {
      result.error = "--screenshot needs at least one frame to draw";
      return result;
    }
    // The frame loop dereferences frames without a check when a screenshot is asked for, so it
    // must hold a value from here on.
    if (!o.frames) o.frames = 1;
  }
  return result;
}

// main prints this to stdout for --help and to stderr after an error message. The option list and
// exit codes are plain text, to be kept in step with the parser, main and the game loop by hand.
std::string UsageText() {
  return "Usage: corvane [options]\n"
         "\n"
         "Corvane, a crossbow action game. Without options it opens the game window; with no\n"
         "display available it runs headless.\n"
         "\n"
         "Options:\n"
         "  --headless        run the game loop without a window or GPU\n"
         "  --frames N        stop after N frames\n"
         "  --seed S          seed the game's random generator (a run replays exactly)\n"
         "  --autoplay        let the bot play, through the same touches a finger makes; it logs\n"
         "                    each level's outcome and quits after the last level\n"
         "  --levels N        with --autoplay: play N levels (default: every level once)\n"
         "  --data-dir DIR    keep the player's progress in DIR (default: the per-user folder)\n"
         "  --assets-dir DIR  run (or, with --validate, check) the content in DIR, a copy of the\n"
         "                    game's assets folder, instead of the content the game was built with\n"
         "  --screenshot FILE write the last frame (see --frames; default the first) to FILE as a\n"
         "                    PNG and exit; needs a display\n"
         "  --window-size WxH open the window at W x H pixels (say 1080x2400), not fitted to the\n"
         "                    display; headless, the screen the interface lays out for\n"
         "  --dpi D           report a screen density of D dots per inch (50 to 2000) instead of\n"
         "                    the display's; sizes in millimetres (the joystick) follow it\n"
         "  --safe-area T,B   keep the top T and bottom B pixels out of the safe area, as a\n"
         "                    phone's notch and gesture bar do\n"
         "  --audio-out FILE  write the run's sound to FILE (16-bit stereo WAV) instead of playing\n"
         "                    it; rendered at the game's own clock, so a fast headless run writes\n"
         "                    sound as long as the run's time\n"
         "  --analytics-consent yes|no\n"
         "                    answer the question about sharing anonymous usage data for this\n"
         "                    run (not stored; no question is asked); no deletes queued events\n"
         "  --analytics-endpoint URL\n"
         "                    upload analytics events to URL instead of the configured address:\n"
         "                    https://, or http:// to 127.0.0.1, [::1] or localhost. A headless\n"
         "                    run uploads only when this and --analytics-consent yes are given;\n"
         "                    the key comes from the settings or CORVANE_ANALYTICS_KEY\n"
         "  --validate        load every asset, run the content checks, report and exit\n"
         "  --help            show this text\n"
         "\n"
         "Exit status: 0 done, 1 failed while running, 2 bad command line, 3 the window or its\n"
         "graphics could not be started.\n";
}

}  // namespace Corvane::App
