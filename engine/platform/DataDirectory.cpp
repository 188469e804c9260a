/*
 * Settles on one data folder for the process and hands it to later callers. Init turns the given
 * path, or SDL's answer, into one spelling, creates what is missing and records the result last,
 * so a failed Init leaves an earlier choice in place. Path and IsInitialised read that record;
 * Reset clears it.
 */
#include "engine/platform/DataDirectory.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Errors.h"

namespace Engine {

namespace {

// The references Init and Path return point into this optional, so Reset ends their validity.
std::optional<std::filesystem::path>& Chosen() {
  static std::optional<std::filesystem::path> chosen;
  return chosen;
}

// Creates the missing folders of `dir`, each readable by the user only: they hold the player's
// data and the device id.
void CreateFolders(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return;
  if (std::filesystem::exists(dir, ec)) throw Error("The data folder '" + dir.string() + "' is not a folder");
  // Parents come first because mkdir makes a single level; the root is its own parent, which ends
  // the recursion.
  if (dir.has_parent_path() && dir.parent_path() != dir) CreateFolders(dir.parent_path());
  // A folder that another process made since the checks above gives EEXIST, which is accepted.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw Error("Cannot create the data folder '" + dir.string() + "': " + std::strerror(errno));
}

std::filesystem::path SdlPrefPath() {
  char* raw = SDL_GetPrefPath(DataDirectory::ORGANISATION, DataDirectory::APPLICATION);
  if (raw == nullptr) throw Error(std::string("Cannot find the per-user data folder: ") + SDL_GetError());
  std::filesystem::path path(raw);
  SDL_free(raw);
  return path;
}

}  // namespace

const std::filesystem::path& DataDirectory::Init(const std::optional<std::filesystem::path>& dir) {
  std::filesystem::path path;
  if (dir) {
    if (dir->empty()) throw ArgumentError("The data folder must not be empty");
    // For example, "/srv/a/../data/" becomes "/srv/data/" here and "/srv/data" after the step
    // below.
    path = std::filesystem::absolute(*dir).lexically_normal();
  } else {
    path = SdlPrefPath();
  }
  // SDL answers with a trailing separator; keep one spelling of the folder.
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) path = path.parent_path();
  CreateFolders(path);
  Chosen() = path;
  return *Chosen();
}

const std::filesystem::path& DataDirectory::Path() {
  if (!Chosen()) throw InvalidOperationError("The data folder is not chosen yet: call DataDirectory::Init at start");
  return *Chosen();
}

bool DataDirectory::IsInitialised() { return Chosen().has_value(); }

void DataDirectory::Reset() { Chosen().reset(); }

}  // namespace Engine
