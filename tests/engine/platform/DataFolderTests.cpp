// What the data folder may hold besides the game's own files, for every reader of it: the
// preferences store, the device id, the analytics queue and the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <functional>
#include <string>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/EventQueueFile.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Settings.h"

using namespace Engine;
using Corvane::Testing::ReadFile;
using Corvane::Testing::ScopedWatchdog;
using Corvane::Testing::TempDir;
using Corvane::Testing::WriteFile;

namespace {

constexpr const char* QUEUE_FILE = "events.jsonl";

struct Reader {
  const char* file;
  std::function<void(const std::filesystem::path& folder)> open;
};

const Reader READERS[] = {
    {PrefsStore::FILE_NAME, [](const std::filesystem::path& folder) { PrefsStore store(folder); }},
    {DeviceId::FILE_NAME,
     [](const std::filesystem::path& folder) { EXPECT_TRUE(DeviceId::IsWellFormed(DeviceId::LoadOrCreate(folder))); }},
    {QUEUE_FILE,
     [](const std::filesystem::path& folder) {
       EventQueueFile queue(QUEUE_FILE);
       queue.Open(folder);
       EXPECT_TRUE(queue.Records().empty());
     }},
    {Settings::FILE_NAME,
     [](const std::filesystem::path& folder) { Settings::LoadFor(folder, [](const char*) { return std::nullopt; }); }},
};

void SetAge(const std::filesystem::path& path, int seconds) {
  struct timeval times[2];
  ::gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::lutimes(path.c_str(), times), 0) << path;
}

// A FIFO blocked the start for ever (not even SIGTERM ended it), and reading a link to
// /dev/zero ran out of memory.
TEST(DataFolderTest, NoReaderBlocksOnAFifoOrRunsDryOnADevice) {
  for (const Reader& reader : READERS) {
    for (const char* kind : {"a FIFO", "a link to /dev/zero"}) {
      SCOPED_TRACE(std::string(reader.file) + " as " + kind);
      TempDir dir;
      const std::filesystem::path path = dir / reader.file;
      if (std::string(kind) == "a FIFO") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      } else {
        std::filesystem::create_symlink("/dev/zero", path);
      }
      ScopedWatchdog watchdog(20, reader.file);
      CapturingLogSink log;
      reader.open(dir.Path());
      EXPECT_GE(log.Count(LogLevel::Warning, path.string()), 1) << "the file is named";
    }
  }
}

// A kill between creating a store's temporary file and renaming it left the temporary behind.
TEST(DataFolderTest, TemporariesThatKilledWritesLeftAreRemovedWhenEachStoreOpens) {
  for (const Reader& reader : READERS) {
    if (std::string(reader.file) == Settings::FILE_NAME) continue;  // only read, never written
    SCOPED_TRACE(reader.file);
    TempDir dir;
    const std::string name = reader.file;
    const std::string torn = name + ".tmp-Ab12Cd", other = name + ".tmp-Xy34Zw";
    WriteFile(dir / torn, "half a fi");
    WriteFile(dir / other, "{}");
    SetAge(dir / torn, 3600);
    SetAge(dir / other, 3600);
    // Kept: one being written right now, another file's, names mkostemp does not make, a link.
    const std::set<std::string> kept = {name + ".tmp-Fresh1", "notes.tmp-Ab12Cd", name + ".tmp-short",
                                        name + ".tmp-Ab12Cd.bak", name + ".tmp-Link00"};
    for (const std::string& k : kept) {
      if (k == name + ".tmp-Link00") {
        std::filesystem::create_symlink(dir / "notes.tmp-Ab12Cd", dir / k);
      } else {
        WriteFile(dir / k, "x");
      }
      if (k != name + ".tmp-Fresh1") SetAge(dir / k, 3600);
    }

    reader.open(dir.Path());
    std::set<std::string> left = dir.Entries();
    EXPECT_EQ(left.count(torn), 0u);
    EXPECT_EQ(left.count(other), 0u);
    for (const std::string& k : kept) EXPECT_EQ(left.count(k), 1u) << k;
  }
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries("/no/such/folder/prefs.json"), 0);
}

}  // namespace
