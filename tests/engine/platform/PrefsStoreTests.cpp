/*
 * Covers a string key-value store kept as one JSON file in a data folder. Changes gather in memory
 * and reach the disk through Save, through the store's destructor or through a system that saves
 * at the end of a world step. Writing goes to a temporary file that is renamed over the old one,
 * so the tests look at inodes, file modes and folder entries to tell whether and how a write
 * happened. A file that cannot be read as a flat object of strings is moved aside, and the store
 * starts empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PrefsAutoSaver.h"
#include "engine/platform/PrefsStore.h"

using namespace Engine;
using Corvane::Testing::InodeOf;
using Corvane::Testing::ModeOf;
using Corvane::Testing::ReadFile;
using Corvane::Testing::TempDir;
using Corvane::Testing::WriteFile;

namespace {

class PrefsStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in declaration
  // order.
  std::filesystem::path file = dir / PrefsStore::FILE_NAME;
};

TEST_F(PrefsStoreTest, ValuesSurviveASaveAndAReopen) {
  // The value is itself JSON with quotes, a backslash escape and an escaped newline, so it must be
  // escaped on saving and come back byte for byte.
  const std::string record = R"({"CompletedLevels":3,"WeaponsNameList":["Bow","Crossbow"],"note":"a\"b\nc"})";
  {
    PrefsStore store(dir.Path());
    EXPECT_EQ(store.GetString("PlayerData", "none"), "none");
    store.SetString("PlayerData", record);
    store.SetString("Name", "Ærøskøbing ✓");
    store.SetString("Gone", "x");
    store.SetString("Empty", "");
    store.DeleteKey("Gone");
    ASSERT_TRUE(store.Save());
  }
  PrefsStore reopened(dir.Path());
  EXPECT_EQ(reopened.GetString("PlayerData"), record);
  EXPECT_EQ(reopened.GetString("Name"), "Ærøskøbing ✓");
  EXPECT_TRUE(reopened.HasKey("Empty"));
  // An empty string is a stored value, so the default is not used; only a missing key falls back
  // to it.
  EXPECT_EQ(reopened.GetString("Empty", "default"), "");
  EXPECT_FALSE(reopened.HasKey("Gone"));
  // PlayerData, Name and Empty remain; Gone was deleted before the save.
  EXPECT_EQ(reopened.Count(), 3);

  reopened.DeleteAll();
  ASSERT_TRUE(reopened.Save());
  EXPECT_EQ(PrefsStore(dir.Path()).Count(), 0);
}

TEST_F(PrefsStoreTest, WritesAtomicallyIntoAPrivateFileAndOnlyWhenSomethingChanged) {
  // The store must not depend on the process's umask for its privacy.
  struct UmaskScope {
    // With a umask of 0 the system masks no permission bits, so the 0600 checked below must come
    // from the store. The destructor restores the old mask even when an ASSERT leaves the test
    // early.
    mode_t previous = ::umask(0);
    ~UmaskScope() { ::umask(previous); }
  } umaskZero;
  PrefsStore store(dir.Path());
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing written";

  store.SetString("a", "1");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(dir.Entries(), std::set<std::string>{PrefsStore::FILE_NAME}) << "no temporary file left behind";
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), nlohmann::json({{"a", "1"}}));

  // Every write replaces the file by a rename, so an unchanged inode means no write happened.
  ino_t written = InodeOf(file);
  store.SetString("a", "1");
  // Setting an equal value and deleting an absent key are not changes, so the Save below has
  // nothing to write.
  store.DeleteKey("missing");
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(InodeOf(file), written);

  store.SetString("a", "2");
  ASSERT_TRUE(store.Save());
  // The new file is created while the old one still exists, so the two cannot share an inode
  // number.
  EXPECT_NE(InodeOf(file), written);
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST_F(PrefsStoreTest, AFailedWriteIsLoggedKeepsTheChangesAndIsRetried) {
  PrefsStore store(dir.Path());
  store.SetString("a", "1");
  // A folder where the file should go makes the final rename fail.
  std::filesystem::create_directories(file / "blocker");
  {
    CapturingLogSink log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "Preferences not saved"), 1);
  }
  // The failed Save must leave the store marked as changed, or the retry below would return true
  // without writing.
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(dir.Entries(), std::set<std::string>{PrefsStore::FILE_NAME}) << "the temporary file is cleaned up";

  std::filesystem::remove_all(file);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PrefsStore(dir.Path()).GetString("a"), "1");
}

TEST_F(PrefsStoreTest, ADamagedFileIsMovedAsideLoggedAndTheStoreStartsEmpty) {
  // One bad member condemns the whole file: in the "a number value" case PlayerData is a proper
  // string, yet the store starts with no values. The "bytes" case passes a length because its
  // contents include a zero byte, which would otherwise end the string.
  const std::pair<const char*, std::string> cases[] = {
      {"not JSON", "{\"PlayerData\": \"cut off"},
      {"empty file", ""},
      {"an array", "[\"PlayerData\"]"},
      {"a number value", R"({"PlayerData":"{}","SessionCount":2})"},
      {"bytes", std::string("\xff\xfe\x00\x01", 4)},
  };
  for (const auto& [what, contents] : cases) {
    SCOPED_TRACE(what);
    TempDir caseDir;
    WriteFile(caseDir / PrefsStore::FILE_NAME, contents);
    CapturingLogSink log;
    PrefsStore store(caseDir.Path());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, (caseDir / PrefsStore::FILE_NAME).string()), 1);

    std::set<std::string> entries = caseDir.Entries();
    // A single entry shows that the file was renamed and not copied. The ASSERT also protects the
    // dereference of begin below.
    ASSERT_EQ(entries.size(), 1u);
    const std::string& aside = *entries.begin();
    // rfind with position 0 matches only at the start, so this tests for a prefix.
    EXPECT_EQ(aside.rfind(std::string(PrefsStore::FILE_NAME) + ".damaged-", 0), 0u) << aside;
    EXPECT_EQ(ReadFile(caseDir / aside), contents) << "the damaged bytes are kept as they were";
    EXPECT_TRUE(log.Contains(aside));

    // The game goes on with a fresh store, and the kept file stays beside it.
    store.SetString("PlayerData", "{}");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(caseDir.Entries().size(), 2u);
  }
}

TEST_F(PrefsStoreTest, TwoDamagedFilesInOneSecondAreBothKept) {
  WriteFile(file, "first");
  CapturingLogSink log;
  PrefsStore(dir.Path()).SetString("x", "y");  // its destructor saves a good file ...
  WriteFile(file, "second");                   // ... which gets damaged again
  PrefsStore again(dir.Path());
  // Contents are compared because the names carry a varying suffix. If the second damaged file
  // took the name of the first, only "second" would be left.
  std::set<std::string> contents;
  for (const auto& name : dir.Entries()) contents.insert(ReadFile(dir / name));
  EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST_F(PrefsStoreTest, RefusesTextThatIsNotUtf8) {
  PrefsStore store(dir.Path());
  EXPECT_THROW(store.SetString("k", "\xc3\x28"), ArgumentError);      // broken sequence
  EXPECT_THROW(store.SetString("k", "\xed\xa0\x80"), ArgumentError);  // a surrogate
  EXPECT_THROW(store.SetString("\xc0\xaf", "v"), ArgumentError);      // an overlong '/'
  EXPECT_THROW(store.SetString("k", "\xe2\x9c"), ArgumentError);      // cut short
  // A refused key or value must not mark the store as changed.
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_NO_THROW(store.SetString("k", "\xf0\x9f\x8f\xb9"));  // U+1F3F9, four bytes
}

TEST_F(PrefsStoreTest, PendingChangesAreSavedWhenTheStoreCloses) {
  // Clears whatever global store an earlier test may have left, so that Global has to throw.
  PrefsStore::SetGlobal(nullptr);
  EXPECT_THROW(PrefsStore::Global(), InvalidOperationError);

  PrefsStore::OpenGlobal(dir.Path()).SetString("PlayerData", "{}");
  EXPECT_EQ(PrefsStore::Global().FilePath(), file);
  // Closing destroys the store without an explicit Save, so the value found below was written on
  // closing.
  PrefsStore::CloseGlobal();
  EXPECT_FALSE(PrefsStore::HasGlobal());
  EXPECT_EQ(PrefsStore(dir.Path()).GetString("PlayerData"), "{}");

  PrefsStore mine(dir.Path());
  EXPECT_EQ(PrefsStore::SetGlobal(&mine), nullptr);
  EXPECT_EQ(&PrefsStore::Global(), &mine);
  // SetGlobal hands back the previous store. Clearing it here matters because mine is a local, and
  // the global pointer would otherwise outlive it.
  EXPECT_EQ(PrefsStore::SetGlobal(nullptr), &mine);
}

TEST_F(PrefsStoreTest, TheAutoSaverWritesAtTheEndOfAFrameThatChangedSomething) {
  PrefsStore store(dir.Path());
  World world;
  world.AddSystem<PrefsAutoSaver>(store);
  // A step without changes must not create the file; the same step after SetString must.
  world.Step(1.0f / 120);
  EXPECT_FALSE(std::filesystem::exists(file));
  store.SetString("a", "1");
  world.Step(1.0f / 120);
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(PrefsStore(dir.Path()).GetString("a"), "1");
}

TEST(AtomicFileTest, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  std::filesystem::path target = dir / "data";
  AtomicFile::Write(target, "old");
  std::filesystem::path folderTarget = dir / "folder";
  std::filesystem::create_directories(folderTarget / "child");
  // The target is a folder with a child, so the final rename cannot replace it. The write must
  // throw and remove its temporary file, which the list of entries confirms.
  EXPECT_THROW(AtomicFile::Write(folderTarget, "new"), Error);
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"data", "folder"}));
  EXPECT_EQ(*AtomicFile::Read(target), "old");
  EXPECT_FALSE(AtomicFile::Read(dir / "missing").has_value());
}

}  // namespace
