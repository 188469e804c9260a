#pragma once
// Small files that must survive a crash or a power cut at any moment: the preferences store and
// the device id. A write goes to a temporary file beside the target, is flushed to the disk and
// then renamed over the target, so a reader sees either the old file or the new one, never a
// half-written mix.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
 public:
  // Replaces `path` with `contents`, the file getting exactly `mode`. Throws Engine::Error
  // naming the step that failed; the previous file is then untouched and no temporary is left.
  static void Write(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0600);

  // The whole file, or nothing when it does not exist. Throws Engine::Error when it exists but
  // cannot be read.
  static std::optional<std::string> Read(const std::filesystem::path& path);

  // Renames a damaged file to "<name>.damaged-<UTC time>" in the same folder, so the player's
  // data is kept for a later rescue instead of being overwritten. Returns the new path; throws
  // Engine::Error when the rename fails.
  static std::filesystem::path MoveAside(const std::filesystem::path& path);
};

}  // namespace Engine
