/*
 * Checks the device id, a random UUID that is kept in one file of the data folder: made on the
 * first call, read back afterwards, and still handed out when the file is damaged, unreadable or
 * cannot be written. LoadOrCreate is called again on the same folder throughout, because only the
 * second answer shows whether the id was kept.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceId.h"

using namespace Engine;
using Corvane::Testing::ModeOf;
using Corvane::Testing::ReadFile;
using Corvane::Testing::ScopedUnprivileged;
using Corvane::Testing::TempDir;
using Corvane::Testing::WriteFile;

namespace {

// Indexes count the dashes: in xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx the version digit is at 14 and
// the variant digit N at 19. The form is checked with ASSERT so that these positions are not read
// from a string that is too short.
void ExpectRandomUuid(const std::string& id) {
  ASSERT_TRUE(DeviceId::IsWellFormed(id)) << id;
  EXPECT_EQ(id[14], '4') << "version 4: " << id;
  EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << "RFC 4122 variant: " << id;
  EXPECT_EQ(id.find_first_of("ABCDEF"), std::string::npos) << "lower case: " << id;
}

TEST(DeviceIdTest, IsMadeOnceAndTheSameOnEveryLaterStart) {
  TempDir dir;
  std::string first = DeviceId::LoadOrCreate(dir.Path());
  ExpectRandomUuid(first);
  EXPECT_EQ(ModeOf(dir / DeviceId::FILE_NAME), 0600u);
  EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()), first);

  // Current takes no folder and goes by the one given to Init. Reset undoes that, so later tests
  // do not find this folder set.
  DataDirectory::Init(dir.Path());
  EXPECT_EQ(DeviceId::Current(), first);
  DataDirectory::Reset();

  TempDir otherDevice;
  EXPECT_NE(DeviceId::LoadOrCreate(otherDevice.Path()), first);
}

TEST(DeviceIdTest, ADamagedFileIsKeptAsideAndReplaced) {
  TempDir dir;
  WriteFile(dir / DeviceId::FILE_NAME, "not-an-id\n");
  CapturingLogSink log;
  std::string id = DeviceId::LoadOrCreate(dir.Path());
  ExpectRandomUuid(id);
  EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1);
  // The new id file and the damaged one under another name.
  EXPECT_EQ(dir.Entries().size(), 2u);
  EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()), id);

  // An id written by hand with surrounding whitespace or upper case is still the same id.
  WriteFile(dir / DeviceId::FILE_NAME, "  0F1E2D3C-4B5A-4697-8877-665544332211 \r\n");
  // The whitespace is trimmed but the case stays as written, so lower case can be expected of
  // generated ids only.
  EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()), "0F1E2D3C-4B5A-4697-8877-665544332211");
}

// A full or read-only folder must not stop the first launch: the id lives in memory meanwhile.
TEST(DeviceIdTest, AFolderThatCannotBeWrittenDoesNotStopTheGame) {
  TempDir dir;
  ::chmod(dir.Path().c_str(), 0500);
  std::string id;
  {
    // Root may write to a 0500 folder, so the failure needs a user without privileges.
    ScopedUnprivileged user(dir.Path());
    ASSERT_TRUE(user.Ok()) << "cannot take an unprivileged user's ids";
    CapturingLogSink log;
    ASSERT_NO_THROW(id = DeviceId::LoadOrCreate(dir.Path()));
    ExpectRandomUuid(id);
    EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()), id) << "the same id for the whole run";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, (dir / DeviceId::FILE_NAME).string()), 1);
    EXPECT_TRUE(dir.Entries().empty());

    // Once the folder can be written, the next call stores that same id.
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()), id);
  }
  // The id handed out while the folder was read-only is the one stored, so it does not change at
  // the next start.
  EXPECT_EQ(ReadFile(dir / DeviceId::FILE_NAME), id + "\n");
  EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()), id);
}

// A file that cannot be read may still hold a good id. It is therefore not treated like a damaged
// one: a substitute id serves this run, and the file keeps its name and content.
TEST(DeviceIdTest, AnIdFileThatCannotBeReadIsLeftAsItIs) {
  TempDir dir;
  const std::string stored = "0f1e2d3c-4b5a-4697-8877-665544332211\n";
  WriteFile(dir / DeviceId::FILE_NAME, stored);
  ::chmod((dir / DeviceId::FILE_NAME).c_str(), 0);
  {
    ScopedUnprivileged user(dir.Path());
    ASSERT_TRUE(user.Ok()) << "cannot take an unprivileged user's ids";
    CapturingLogSink log;
    std::string id = DeviceId::LoadOrCreate(dir.Path());
    ExpectRandomUuid(id);
    EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()), id);
    EXPECT_EQ(log.Count(LogLevel::Warning, (dir / DeviceId::FILE_NAME).string()), 1);
  }
  EXPECT_EQ(dir.Entries(), std::set<std::string>{DeviceId::FILE_NAME}) << "not moved aside, nothing written";
  EXPECT_EQ(ReadFile(dir / DeviceId::FILE_NAME), stored);
}

TEST(DeviceIdTest, FreshIdsDiffer) {
  std::string a = DeviceId::Generate();
  std::string b = DeviceId::Generate();
  ExpectRandomUuid(a);
  EXPECT_NE(a, b);
}

}  // namespace
