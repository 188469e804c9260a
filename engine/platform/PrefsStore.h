#pragma once
// PrefsStore: the device's key-value preferences, string values by string key, kept as one
// JSON object in a file of the data folder. The player's whole progress lives here, so:
//   - a write is atomic (temporary file, fsync, rename) and the file is private (mode 0600);
//   - a damaged file is never dropped silently: it is moved aside as
//     "<file>.damaged-<UTC time>", a warning is logged, and the store starts empty; a file whose
//     only fault is some values that are not strings keeps its good entries (and is moved aside
//     all the same, so the bad ones are not lost);
//   - a file that is there but cannot be read (no permission, a read error, a FIFO, a device, a
//     symbolic link) is not damage: it is left exactly as it is, a warning is logged, and the
//     game runs on preferences kept in memory, never written over it;
//   - Save writes only when something changed, so it is cheap to call every frame; a run of
//     failing saves (a full disk, a read-only folder) logs one error, and one line again once a
//     save goes through;
//   - temporary files that a killed write left beside the file are removed when it opens.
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
  // A store file larger than this is damage: the game's own stays a few kilobytes.
  static constexpr size_t MAX_FILE_BYTES = 4u << 20;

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

  // Writes the store when it changed since the last write. Returns false when the write failed
  // (the first failure of a run of them logs an error) or when the store is kept in memory only;
  // the changes stay pending and the next Save tries again.
  bool Save();
  bool HasUnsavedChanges() const { return dirty_; }
  // True when the file could not be read, or was damaged and could not be moved aside: this
  // run's changes are then never written over it.
  bool IsInMemoryOnly() const { return saveBlocked_; }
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
  void SetAsideDamaged(const std::string& problem, bool keptEntries);

  // Set when the file could not be read, or a damaged one could not be moved aside: writing
  // would destroy it.
  bool saveBlocked_ = false;
  // Within a run of failed writes: only its first one is logged.
  bool failing_ = false;
};

}  // namespace Engine
