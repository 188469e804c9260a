// The real executable started on data folders that are not what the game left there: one it
// cannot write to (a full disk, a read-only folder), and one whose files are FIFOs or links to a
// device. The game must start, play and end as always, say what is wrong once, and leave the
// player's files alone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DeviceId.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TempDir.h"

namespace {

using Corvane::Testing::ScopedUnprivileged;
using Corvane::Testing::TempDir;

// Far more than a launch takes; a start that blocks is killed then.
constexpr auto LAUNCH_TIMEOUT = std::chrono::seconds(60);

struct Launch {
  int exitCode = -1;
  bool timedOut = false;
  std::string output;
};

// Runs the game with `arguments`, its output into `logFile`; as an unprivileged user when
// `unprivileged` and the tests run as root (permissions do not stop root).
Launch RunGame(const std::vector<std::string>& arguments, const std::filesystem::path& logFile, bool unprivileged) {
  std::vector<std::string> args{CORVANE_EXE};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  Launch launch;
  pid_t pid = ::fork();
  if (pid < 0) return launch;
  if (pid == 0) {
    int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(126);
    if (unprivileged && ::getuid() == 0) {
      const uid_t user = ScopedUnprivileged::USER;
      if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(125);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + LAUNCH_TIMEOUT;
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      launch.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!launch.timedOut && WIFEXITED(status)) launch.exitCode = WEXITSTATUS(status);
  std::ifstream in(logFile);
  std::stringstream text;
  text << in.rdbuf();
  launch.output = text.str();
  return launch;
}

int CountLines(const std::string& output, const std::string& pattern) {
  const std::regex re(pattern);
  int n = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (std::regex_search(line, re)) ++n;
  return n;
}

TEST(DataFolderLaunch, AFolderThatCannotBeWrittenStillPlaysAndSaysSoOnce) {
  TempDir data, logs;
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(::chown(data.Path().c_str(), ScopedUnprivileged::USER, ScopedUnprivileged::USER), 0);
  }
  ASSERT_EQ(::chmod(data.Path().c_str(), 0500), 0);

  // The bot plays a whole level: thousands of frames, each ending with a save that fails.
  const Launch launch = RunGame({"--autoplay", "--headless", "--levels", "1", "--seed", "3", "--data-dir",
                                 data.Path().string()},
                                logs / "launch.log", true);
  ::chmod(data.Path().c_str(), 0700);
  ASSERT_FALSE(launch.timedOut);
  ASSERT_EQ(launch.exitCode, 0) << launch.output;
  EXPECT_EQ(CountLines(launch.output, R"(Autoplay: level 1 (won|lost))"), 1) << launch.output;
  EXPECT_EQ(CountLines(launch.output, "Preferences not saved"), 1) << launch.output;
  EXPECT_EQ(CountLines(launch.output, "device id"), 1) << launch.output;
  EXPECT_LE(CountLines(launch.output, R"(^\[(error|warning)\])"), 5) << "no flood of log lines:\n" << launch.output;
  EXPECT_TRUE(data.Entries().empty());
}

TEST(DataFolderLaunch, FifosAndDeviceLinksInTheFolderDoNotStopTheStart) {
  for (const char* prefsKind : {"a FIFO", "a link to /dev/zero"}) {
    SCOPED_TRACE(std::string("prefs.json as ") + prefsKind);
    TempDir data, logs;
    const std::filesystem::path prefs = data / Engine::PrefsStore::FILE_NAME;
    if (std::string(prefsKind) == "a FIFO") {
      ASSERT_EQ(::mkfifo(prefs.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", prefs);
    }
    ASSERT_EQ(::mkfifo((data / Engine::DeviceId::FILE_NAME).c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((data / Engine::Settings::FILE_NAME).c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", data / Engine::EventAnalyticsClient::QUEUE_FILE_NAME);

    const Launch launch = RunGame({"--headless", "--frames", "240", "--seed", "1", "--data-dir", data.Path().string()},
                                  logs / "launch.log", false);
    ASSERT_FALSE(launch.timedOut) << "the start blocked:\n" << launch.output;
    EXPECT_EQ(launch.exitCode, 0) << launch.output;
    EXPECT_EQ(CountLines(launch.output, "preferences store cannot be read"), 1) << launch.output;
    // The player's file is left as it was.
    EXPECT_EQ(std::filesystem::symlink_status(prefs).type(), std::string(prefsKind) == "a FIFO"
                                                                 ? std::filesystem::file_type::fifo
                                                                 : std::filesystem::file_type::symlink);
  }
}

}  // namespace
