#pragma once
// A fresh folder per test, removed with everything in it afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace Corvane::Testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so path_ is set from pattern after the call.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // With ec, a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  // Two copies would both remove the same folder.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // The names of the entries of the folder.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.insert(e.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

inline mode_t ModeOf(const std::filesystem::path& path) {
  // EXPECT_EQ does not return on failure, so the zeroed struct makes a failed stat yield 0.
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // Drops the file type bits: 0100644 becomes 0644.
  return st.st_mode & 07777;
}

inline ino_t InodeOf(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// File permissions do not stop root, and the tests may run as root. A test that needs a read or
// a write refused by the permissions runs that step in this scope: as root it hands `folder` and
// its entries to an unprivileged user and takes that user's ids as the process's effective ones
// until the scope ends; otherwise it changes nothing. Check Ok() (and skip when false) first.
class ScopedUnprivileged {
 public:
  static constexpr uid_t USER = 65534;  // "nobody"

  explicit ScopedUnprivileged(const std::filesystem::path& folder) {
    if (::geteuid() != 0) return;
    if (::chown(folder.c_str(), USER, USER) != 0) {
      ok_ = false;
      return;
    }
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (::lchown(e.path().c_str(), USER, USER) != 0) ok_ = false;
    if (!ok_ || ::setegid(USER) != 0) {
      ok_ = false;
      return;
    }
    if (::seteuid(USER) != 0) {
      ok_ = false;
      if (::setegid(0) != 0) std::abort();
      return;
    }
    dropped_ = true;
  }
  ~ScopedUnprivileged() {
    if (!dropped_) return;
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();  // the rest of the run would be wrong
  }
  ScopedUnprivileged(const ScopedUnprivileged&) = delete;
  ScopedUnprivileged& operator=(const ScopedUnprivileged&) = delete;

  bool Ok() const { return ok_; }

 private:
  bool ok_ = true;
  bool dropped_ = false;
};

// Ends the whole test program, naming `what`, when the scope is not left within `seconds`: a
// test of something that used to block for ever fails instead of hanging the run.
class ScopedWatchdog {
 public:
  ScopedWatchdog(unsigned seconds, const char* what) {
    Message() = what;
    struct sigaction action {};
    action.sa_handler = [](int) {
      const char* text = Message();
      ssize_t written = ::write(2, "\nWATCHDOG: still blocked: ", 27);
      written = ::write(2, text, std::strlen(text));
      written = ::write(2, "\n", 1);
      (void)written;
      ::_exit(124);
    };
    ::sigaction(SIGALRM, &action, &previous_);
    ::alarm(seconds);
  }
  ~ScopedWatchdog() {
    ::alarm(0);
    ::sigaction(SIGALRM, &previous_, nullptr);
  }
  ScopedWatchdog(const ScopedWatchdog&) = delete;
  ScopedWatchdog& operator=(const ScopedWatchdog&) = delete;

 private:
  static const char*& Message() {
    static const char* message = "";
    return message;
  }
  struct sigaction previous_ {};
};

}  // namespace Corvane::Testing
