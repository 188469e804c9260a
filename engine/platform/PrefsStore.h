#pragma once
// PrefsStore: the device's key-value preferences, string values by string key, kept as one
// JSON object in a file of the data folder. The player's whole progress lives here, so:
//   - a write is atomic (temporary file, fsync, rename) and the file is private (mode 0600);
//   - a damaged file is never dropped silently: it is moved aside as
//     "<file>.damaged-<UTC time>", a warning is logged, and the store starts empty;
//   - Save writes only when something changed, so it is cheap to call every frame.
// Changes live in memory until Save (PrefsAutoSaver saves at each frame end); the destructor
// saves what is still pending.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class PrefsStore {
 public:
  static constexpr const char* FILE_NAME = "prefs.json";

  // Opens the store kept in `dataDir`/`fileName`; a missing file is an empty store.
  explicit PrefsStore(const std::filesystem::path& dataDir, std::string_view fileName = FILE_NAME);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // Keys and values must be UTF-8 (the file is JSON); anything else is an ArgumentError.
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  int Count() const { return static_cast<int>(values_.size()); }

  // Writes the store when it changed since the last write. Returns false, with an error in the
  // log, when the write failed; the changes stay pending and the next Save tries again.
  bool Save();
  bool HasUnsavedChanges() const { return dirty_; }
  const std::filesystem::path& FilePath() const { return path_; }

  // The store the game uses. The app opens it at start (OpenGlobal on the data folder); tests
  // install their own with SetGlobal. Global() without either is an InvalidOperationError.
  static PrefsStore& Global();
  static bool HasGlobal();
  static PrefsStore& OpenGlobal(const std::filesystem::path& dataDir);
  // Makes `store` (not owned; nullptr for none) the global one; returns the previous one.
  static PrefsStore* SetGlobal(PrefsStore* store);
  // Saves and closes the store opened by OpenGlobal.
  static void CloseGlobal();

 private:
  void Load();

  std::filesystem::path path_;
  std::map<std::string, std::string, std::less<>> values_;
  bool dirty_ = false;
  // Set when a damaged file could not be moved aside: writing would destroy it.
  bool saveBlocked_ = false;
};

}  // namespace Engine
