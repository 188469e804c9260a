#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

bool IsTemporarySuffix(std::string_view s) {
  if (s.size() != 6) return false;  // mkostemp's XXXXXX
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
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

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, size_t maxBytes) {
  // Looked at before it is opened: opening a device can have effects of its own.
  struct stat seen {};
  if (::lstat(path.c_str(), &seen) != 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("Cannot open", path, errno);
  }
  if (S_ISLNK(seen.st_mode))
    throw Error("Cannot read '" + path.string() + "': it is a symbolic link, and links are not followed");
  if (!S_ISREG(seen.st_mode)) throw Error("Cannot read '" + path.string() + "': it is " + KindOf(seen.st_mode));

  // Whatever took its place since cannot block the open, and a link is still not followed.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP)
      throw Error("Cannot read '" + path.string() + "': it is a symbolic link, and links are not followed");
    Fail("Cannot open", path, errno);
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) Fail("Cannot inspect", path, errno);
  if (!S_ISREG(opened.st_mode)) throw Error("Cannot read '" + path.string() + "': it is " + KindOf(opened.st_mode));
  auto tooLarge = [&] {
    return FileTooLargeError("'" + path.string() + "' is larger than the " + std::to_string(maxBytes) +
                             " bytes it may hold");
  };
  if (static_cast<uintmax_t>(opened.st_size) > maxBytes) throw tooLarge();

  std::string out;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read", path, errno);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    // It may grow while it is read.
    if (out.size() > maxBytes) throw tooLarge();
  }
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

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& path, std::chrono::seconds olderThan) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = path.filename().string() + ".tmp-";
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    std::string name = entry.filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0 || !IsTemporarySuffix(std::string_view(name).substr(prefix.size())))
      continue;
    struct stat st {};
    if (::lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime < static_cast<std::time_t>(olderThan.count())) continue;
    if (::unlink(entry.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace Engine
