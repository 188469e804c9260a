#pragma once
// The folder where this run keeps the player's data (preferences store, device id): the one
// given with --data-dir, or SDL's per-user folder for the game. The app calls Init once at
// start, before opening the preferences store.
#include <filesystem>
#include <optional>

namespace Engine {

class DataDirectory {
 public:
  static constexpr const char* ORGANISATION = "Corvane";
  static constexpr const char* APPLICATION = "Corvane";

  // Chooses the folder: `dir` when given (made absolute, and created with its parents, private
  // to the user, when missing), otherwise SDL_GetPrefPath(ORGANISATION, APPLICATION). Throws
  // Engine::Error when the folder cannot be found or made.
  static const std::filesystem::path& Init(const std::optional<std::filesystem::path>& dir = std::nullopt);
  // The chosen folder; InvalidOperationError before Init.
  static const std::filesystem::path& Path();
  static bool IsInitialised();
  // Forgets the choice (tests).
  static void Reset();
};

}  // namespace Engine
