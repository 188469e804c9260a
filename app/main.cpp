// corvane: the game's executable. Parses the command line, prepares the data folder and the
// player's store, then drives the one frame loop (in the game window, or headless) until the
// game quits or the requested number of frames has run.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/Assets.h"
#include "game/core/GameContent.h"
#include "engine/physics/PhysicsLayers.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Corvane::App::ParseResult parsed = Corvane::App::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "corvane: %s\n\n%s", parsed.error.c_str(), Corvane::App::UsageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(Corvane::App::UsageText().c_str(), stdout);
    return 0;
  }
  try {
    if (parsed.options.assetsDir) Engine::Assets::SetRootDirectory(*parsed.options.assetsDir);
    // Layer names first: content names layers, and the collision matrix shapes every step.
    Engine::PhysicsLayers::LoadContent();
    if (parsed.options.validate) {
      Engine::ValidationReport report = Corvane::Core::GameContent::Validate();
      std::fputs(report.ToString().c_str(), report.HasErrors() ? stderr : stdout);
      return report.HasErrors() ? 1 : 0;
    }
    return Corvane::App::Run(parsed.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "corvane: %s\n", e.what());
    return 1;
  }
}
