/*
 * Replaces files whole, reads them whole and renames damaged ones out of the way. A write goes to
 * a temporary file that is flushed and then renamed over the target, so a reader finds either the
 * old contents or the new. Failures are thrown as Error with the path and the system's message,
 * except in the folder sync, which is best effort.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/core/Errors.h"

namespace Engine {

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw Error(what + " '" + path.string() + "': " + ErrnoText(error));
}

void WriteAll(int fd, std::string_view data, const std::filesystem::path& path) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      // A signal arrived before any byte was written, so the same data is tried again.
      if (errno == EINTR) continue;
      Fail("Cannot write", path, errno);
    }
    // write may take less than it was given: if 4096 of 10000 bytes went out, the next turn writes
    // the other 5904.
    data.remove_prefix(static_cast<size_t>(n));
  }
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the data is
// already on the disk by then, so that is not worth failing the save for.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
  return buf;
}

}  // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::string_view contents, mode_t mode) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // The temporary file sits beside the target because rename cannot cross file systems. mkostemp
  // fills in the X's in place, hence the writable, null-terminated copy.
  std::string pattern = path.string() + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) Fail("Cannot create a temporary file beside", path, errno);
  std::filesystem::path temp(name.data());
  try {
    // mkostemp creates the file for its owner only; fchmod sets the exact mode, unaffected by the
    // umask.
    if (::fchmod(fd, mode) != 0) Fail("Cannot set the mode of", temp, errno);
    WriteAll(fd, contents, temp);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(fd) != 0) Fail("Cannot flush", temp, errno);
    int closed = ::close(fd);
    // Cleared before the check so that the handler below does not close the descriptor twice; its
    // number may already belong to another file.
    fd = -1;
    if (closed != 0) Fail("Cannot close", temp, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) Fail("Cannot replace", path, errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  SyncFolder(folder);
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is an ordinary answer; an empty one gives an empty string instead.
    if (errno == ENOENT) return std::nullopt;
    Fail("Cannot open", path, errno);
  }
  std::string out;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first because close may overwrite errno.
      int error = errno;
      ::close(fd);
      Fail("Cannot read", path, error);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

std::filesystem::path AtomicFile::MoveAside(const std::filesystem::path& path) {
  std::string base = path.string() + ".damaged-" + UtcStamp();
  // The first free name is taken: the plain stamp, then "-2", "-3" and so on. symlink_status does
  // not follow links, so a dangling link also counts as taken.
  std::filesystem::path target = base;
  // Two damaged files within one second must not overwrite each other.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target)); ++n)
    target = base + "-" + std::to_string(n);
  // rename would silently replace an existing target, which is why the name is checked beforehand.
  if (::rename(path.c_str(), target.c_str()) != 0) Fail("Cannot move aside", path, errno);
  SyncFolder(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
  return target;
}

}  // namespace Engine
