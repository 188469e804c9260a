#include "fuzz/entries/FuzzWorkspace.h"

#include <cstdlib>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/DataDirectory.h"
#include "fuzz/entries/FuzzEntries.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/DummyAnalytics.h"

#ifndef CORVANE_DEFAULT_ASSETS_DIR
#error "the shipped assets folder (CORVANE_DEFAULT_ASSETS_DIR) is needed to seed the scratch copy"
#endif

namespace Corvane::Fuzzing {

namespace fs = std::filesystem;

FuzzWorkspace& FuzzWorkspace::Get() {
  static FuzzWorkspace workspace;
  return workspace;
}

FuzzWorkspace::FuzzWorkspace() {
  std::string pattern = (fs::temp_directory_path() / "corvane-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw FuzzFault("cannot make a scratch folder under " + pattern);
  root_ = pattern;

  // Content inputs are written into this copy; the shipped folder stays as it is.
  assets_ = root_ / "assets";
  fs::copy(fs::path(CORVANE_DEFAULT_ASSETS_DIR), assets_, fs::copy_options::recursive);
  Engine::Assets::SetRootDirectory(assets_);
  Engine::PhysicsLayers::Load(assets_ / "Settings" / "Layers.json");

  // The game's own data folder is never the real one, and analytics go nowhere.
  fs::create_directories(root_ / "data");
  Engine::DataDirectory::Init(root_ / "data");
  static AnalyticsSystems::Implementations::DummyAnalytics silent;
  AnalyticsSystems::Analytics::SetImplementation(&silent);

  // A phone held upright, as the headless game runs by default.
  Engine::Screen::Set(1080, 1920, 400.0f);

  // Damaged input makes the game log, and a fuzzer feeds it damaged input all day.
  const char* log = std::getenv("CORVANE_FUZZ_LOG");
  if (log == nullptr || std::string_view(log) != "1") Engine::Log::SetStderrEnabled(false);
}

FuzzWorkspace::~FuzzWorkspace() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path FuzzWorkspace::FreshFolder(std::string_view name) const {
  fs::path folder = root_ / name;
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  return folder;
}

void FuzzWorkspace::WriteFile(const fs::path& file, std::string_view contents) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  out.close();
  if (!out) throw FuzzFault("cannot write the input to " + file.string());
}

}  // namespace Corvane::Fuzzing
