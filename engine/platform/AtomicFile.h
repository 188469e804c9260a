#pragma once
// Small files that must survive a crash or a power cut at any moment: the preferences store and
// the device id. A write goes to a temporary file beside the target, is flushed to the disk and
// then renamed over the target, so a reader sees either the old file or the new one, never a
// half-written mix.
//
// Reading is careful about what it finds in the data folder: only a regular file is read (a
// FIFO or a device would block the start or never end), a symbolic link is not followed (it could
// point anywhere outside the folder), and a file past a size limit is not read at all.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Errors.h"

namespace Engine {

// A regular file that is larger than its reader accepts: its bytes are not what the reader
// wrote, so the reader treats it as damage (unlike a file that cannot be read at all).
class FileTooLargeError : public Error {
 public:
  explicit FileTooLargeError(const std::string& message) : Error(message) {}
};

class AtomicFile {
 public:
  // What Read accepts by default; the stores' files are far smaller.
  static constexpr size_t DEFAULT_MAX_READ_BYTES = 16u << 20;
  // A temporary file older than this was left by a write that never finished.
  static constexpr std::chrono::seconds STALE_TEMPORARY_AGE{60};

  // Replaces `path` with `contents`, the file getting exactly `mode`. Throws Engine::Error
  // naming the step that failed; the previous file is then untouched and no temporary is left.
  static void Write(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0600);

  // The whole file, or nothing when it does not exist. Throws FileTooLargeError when it is a
  // regular file of more than `maxBytes`, and Engine::Error when it exists but cannot be read:
  // a read error, a symbolic link, or anything that is not a regular file. Never blocks.
  static std::optional<std::string> Read(const std::filesystem::path& path,
                                         size_t maxBytes = DEFAULT_MAX_READ_BYTES);

  // Renames a damaged file to "<name>.damaged-<UTC time>" in the same folder, so the player's
  // data is kept for a later rescue instead of being overwritten. Returns the new path; throws
  // Engine::Error when the rename fails.
  static std::filesystem::path MoveAside(const std::filesystem::path& path);

  // Removes the temporary files ("<name>.tmp-XXXXXX") that writes of `path` left behind when the
  // game was killed between creating and renaming them, if they are older than `olderThan` (a
  // younger one may belong to a write in progress). Only regular files are removed. Never
  // throws; answers how many were removed.
  static int RemoveStaleTemporaries(const std::filesystem::path& path,
                                    std::chrono::seconds olderThan = STALE_TEMPORARY_AGE);
};

}  // namespace Engine
