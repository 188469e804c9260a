/*
 * Drives a string key-value store that lives in one JSON file, using real temporary folders, and
 * checks what ends up on disk: contents, mode, inode and entry names. Opening a second store on
 * the same folder is the usual proof that a value reached the file and not only memory. A
 * CapturingLogSink must exist before the step whose log lines a test counts. Two tests save
 * through World::Step and the auto-saver, and the last one checks the atomic write helper alone.
 * The global store is state of the whole process, so the test that uses it clears it first and
 * leaves it null.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <optional>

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
using Corvane::Testing::ScopedUnprivileged;
using Corvane::Testing::ScopedWatchdog;
using Corvane::Testing::TempDir;
using Corvane::Testing::WriteFile;

namespace {

class PrefsStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Must stay below dir: members are initialised in the order they are declared, and this path is
  // built from dir.
  std::filesystem::path file = dir / PrefsStore::FILE_NAME;
};

TEST_F(PrefsStoreTest, ValuesSurviveASaveAndAReopen) {
  // In the raw string the backslashes are real characters, so the value is itself JSON text with
  // its own escapes. The store has to escape it once more when writing and undo exactly that one
  // level when reading.
  const std::string record = R"({"CompletedLevels":3,"WeaponsNameList":["Bow","Crossbow"],"note":"a\"b\nc"})";
  {
    PrefsStore store(dir.Path());
    EXPECT_EQ(store.GetString("PlayerData", "none"), "none");
    store.SetString("PlayerData", record);
    store.SetString("Name", "Ærøskøbing ✓");
    store.SetString("Gone", "x");
    store.SetString("Empty", "");
    // Removed before the first save, so three of the four keys reach the file: PlayerData, Name
    // and Empty.
    store.DeleteKey("Gone");
    ASSERT_TRUE(store.Save());
  }
  PrefsStore reopened(dir.Path());
  EXPECT_EQ(reopened.GetString("PlayerData"), record);
  EXPECT_EQ(reopened.GetString("Name"), "Ærøskøbing ✓");
  EXPECT_TRUE(reopened.HasKey("Empty"));
  // An empty value counts as present. The default is for missing keys, so it must not replace ""
  // here.
  EXPECT_EQ(reopened.GetString("Empty", "default"), "");
  EXPECT_FALSE(reopened.HasKey("Gone"));
  EXPECT_EQ(reopened.Count(), 3);

  reopened.DeleteAll();
  ASSERT_TRUE(reopened.Save());
  // The emptied store has to be written as well; if the save were skipped, this fresh store would
  // still find the three old entries.
  EXPECT_EQ(PrefsStore(dir.Path()).Count(), 0);
}

TEST_F(PrefsStoreTest, WritesAtomicallyIntoAPrivateFileAndOnlyWhenSomethingChanged) {
  // The store must not depend on the process's umask for its privacy.
  struct UmaskScope {
    // With a mask of 0 the system strips no permission bits from new files, so the 0600 checked
    // below can only come from the store. The mask belongs to the whole process, hence the
    // destructor, which restores it even when an ASSERT leaves the test early.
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
  // Setting the value a key already has and deleting a key that does not exist are not changes.
  // Save then reports success without touching the file.
  store.SetString("a", "1");
  store.DeleteKey("missing");
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(InodeOf(file), written);

  store.SetString("a", "2");
  ASSERT_TRUE(store.Save());
  // The new file exists beside the old one until the rename, so the two cannot share an inode
  // number.
  EXPECT_NE(InodeOf(file), written);
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST_F(PrefsStoreTest, AFailedWriteIsLoggedKeepsTheChangesAndIsRetried) {
  PrefsStore store(dir.Path());
  store.SetString("a", "1");
  // A folder where the file should go makes the final rename fail.
  std::filesystem::create_directories(file / "blocker");
  // Created after the store and before the first failing save, so it sees the complete run of
  // failures.
  CapturingLogSink log;
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Count(LogLevel::Error, "Preferences not saved"), 1) << "one line for the whole run of failures";
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // A failed save must leave the store marked as changed; otherwise the retry below would find
  // nothing to do and "a" would be lost.
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(dir.Entries(), std::set<std::string>{PrefsStore::FILE_NAME}) << "the temporary file is cleaned up";

  // Removing the folder clears the way for the rename. The next Save needs no new SetString, as
  // the pending change is still held.
  std::filesystem::remove_all(file);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(log.Count(LogLevel::Info, "saved again"), 1);
  EXPECT_EQ(PrefsStore(dir.Path()).GetString("a"), "1");

  // A later failure starts a new run, which is logged again.
  store.SetString("a", "2");
  // By now the path holds the regular file of the successful save, which has to go before a folder
  // can take its name.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "blocker");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Count(LogLevel::Error, "Preferences not saved"), 2);
}

// Checks the waits between tries: one second after the first failure, two after the second, back
// to one after a success, and never more than a minute. Time comes from the injected clock, so the
// test does not sleep.
TEST_F(PrefsStoreTest, WhileSavesFailTheAutoSaverTriesAgainLaterAndLater) {
  using Clock = PrefsAutoSaver::Clock;
  PrefsStore store(dir.Path());
  // The auto-saver's clock function reads this variable by reference, so it is declared before the
  // world that holds the auto-saver and outlives it.
  Clock::time_point now{};
  World world;
  world.AddSystem<PrefsAutoSaver>(store, [&now] { return now; });
  // Moves the clock first and then runs one frame, so the auto-saver sees the new time in that
  // frame. The step length stays the same however far the clock jumps.
  auto frameAt = [&](double seconds) {
    now = Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
    world.Step(1.0f / 120);
  };
  auto block = [&] {
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file / "blocker");
  };
  auto unblock = [&] { std::filesystem::remove_all(file); };
  // False both when nothing is there and when the blocking folder is, so it can be asked in either
  // state.
  auto saved = [&] { return std::filesystem::is_regular_file(file); };

  CapturingLogSink log;
  block();
  store.SetString("a", "1");
  frameAt(0.0);  // fails: the next try waits a second ...
  unblock();
  // The path is free again, so only the wait can keep the file from appearing: the failure at 0.0
  // makes the next try due at 1.0.
  frameAt(0.99);
  EXPECT_FALSE(saved()) << "tried again too soon";
  block();
  frameAt(1.0);  // ... fails again: now two seconds
  unblock();
  // The second failure came at 1.0 and the wait is now two seconds, so the try is due at 3.0 and
  // 2.99 is still too early.
  frameAt(2.99);
  EXPECT_FALSE(saved()) << "the wait did not grow";
  frameAt(3.0);
  EXPECT_TRUE(saved());
  EXPECT_FALSE(store.HasUnsavedChanges());

  // A save that went through ends the waiting: the next failure waits one second again.
  block();
  store.SetString("a", "2");
  frameAt(10.0);
  unblock();
  frameAt(10.99);
  EXPECT_FALSE(saved());
  // One second after the failure at 10.0. Had the earlier two-second wait survived the success,
  // the try would not be due before 12.0.
  frameAt(11.0);
  EXPECT_EQ(PrefsStore(dir.Path()).GetString("a"), "2");

  // A long run of failures is one log line, and the tries go on, at most a minute apart.
  block();
  store.SetString("a", "3");
  // Runs 381 blocked frames, one a second, long enough for the wait to reach its limit.
  for (int second = 20; second <= 400; ++second) frameAt(second);
  unblock();
  // Exactly 60 seconds after the last blocked frame. Even if that frame failed at 400, a wait of
  // at most a minute has run out by now.
  frameAt(460.0);
  EXPECT_EQ(PrefsStore(dir.Path()).GetString("a"), "3");
  // The runs of failures began at 0, 10 and 20 seconds; the retries inside each run add no further
  // error lines.
  EXPECT_EQ(log.Count(LogLevel::Error), 3) << "one line per run of failures";
}

// Contents that can be read but not used as a store are renamed to FILE_NAME plus ".damaged-" and
// a suffix, with their bytes unchanged. The store then starts empty and can be saved normally.
TEST_F(PrefsStoreTest, ADamagedFileIsMovedAsideLoggedAndTheStoreStartsEmpty) {
  // The bytes case passes its length of 4 explicitly, because the zero byte would otherwise end
  // the string early. The last case is well-formed JSON and fails by size alone: its 17 characters
  // of wrapping push it over MAX_FILE_BYTES.
  const std::pair<const char*, std::string> cases[] = {
      {"not JSON", "{\"PlayerData\": \"cut off"},
      {"empty file", ""},
      {"an array", "[\"PlayerData\"]"},
      {"bytes", std::string("\xff\xfe\x00\x01", 4)},
      {"nested 10,000 deep", R"({"PlayerData":)" + std::string(10000, '[') + std::string(10000, ']') + "}"},
      {"larger than a store may be", R"({"PlayerData":")" + std::string(PrefsStore::MAX_FILE_BYTES, 'x') + "\"}"},
  };
  for (const auto& [what, contents] : cases) {
    SCOPED_TRACE(what);
    // A new folder for each case, so the entry counts below are not disturbed by files kept from
    // earlier cases.
    TempDir caseDir;
    WriteFile(caseDir / PrefsStore::FILE_NAME, contents);
    CapturingLogSink log;
    PrefsStore store(caseDir.Path());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, (caseDir / PrefsStore::FILE_NAME).string()), 1);

    std::set<std::string> entries = caseDir.Entries();
    // Has to stop the test on failure, since the next line dereferences begin(), which is invalid
    // for an empty set.
    ASSERT_EQ(entries.size(), 1u);
    const std::string& aside = *entries.begin();
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // name is left open.
    EXPECT_EQ(aside.rfind(std::string(PrefsStore::FILE_NAME) + ".damaged-", 0), 0u) << aside;
    // Compared inside EXPECT_TRUE so that a failure does not print the contents, which are very
    // long in the largest case.
    EXPECT_TRUE(ReadFile(caseDir / aside) == contents) << "the damaged bytes are kept as they were";
    EXPECT_TRUE(log.Contains(aside));

    // The game goes on with a fresh store, and the kept file stays beside it.
    store.SetString("PlayerData", "{}");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(caseDir.Entries().size(), 2u);
  }
}

TEST_F(PrefsStoreTest, ValuesThatAreNotStringsCostOnlyTheirOwnEntries) {
  const std::string contents = R"({"PlayerData":"{}","SessionCount":2,"Name":"Ann","Skins":{"a":["b"]}})";
  WriteFile(file, contents);
  CapturingLogSink log;
  PrefsStore store(dir.Path());
  // Four members go in. SessionCount is a number and Skins an object, so those two are dropped and
  // the two strings stay.
  EXPECT_EQ(store.Count(), 2);
  EXPECT_EQ(store.GetString("PlayerData"), "{}");
  EXPECT_EQ(store.GetString("Name"), "Ann");
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  // Both dropped keys are named in a single warning, by key and without their values.
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"SessionCount\", \"Skins\""), 1) << log.Entries().front().message;

  // The file as it was is kept for a rescue; the good entries go back into a clean one.
  ASSERT_TRUE(store.HasUnsavedChanges());
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), nlohmann::json({{"Name", "Ann"}, {"PlayerData", "{}"}}));
  std::set<std::string> entries = dir.Entries();
  // Taking out the store's own file leaves just the kept original, whose exact name the test does
  // not need to know.
  entries.erase(PrefsStore::FILE_NAME);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(ReadFile(dir / *entries.begin()), contents);
}

// Something in the store's place that cannot be read is not damage: it may hold the player's
// whole progress. It stays exactly as it is, and the game plays on from memory.
TEST_F(PrefsStoreTest, AFileThatCannotBeReadIsLeftAsItIsAndTheGameGoesOnInMemory) {
  TempDir outside;
  const std::filesystem::path elsewhere = outside / "elsewhere.json";
  const std::string progress = R"({"PlayerData":"{\"CompletedLevels\":9}"})";
  WriteFile(elsewhere, progress);
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    // True for the case that relies on file modes. Root ignores those, so that case has to run
    // under an unprivileged user's ids.
    bool refusedByPermissions;
  };
  // Each entry builds one kind of obstacle at the store's path. Opening a FIFO for reading
  // normally waits for a writer, and /dev/zero never ends, so a store that simply opened and read
  // them would hang.
  const Case cases[] = {
      {"no permission to read it",
       [&](const std::filesystem::path& p) {
         WriteFile(p, progress);
         ::chmod(p.c_str(), 0);
       },
       true},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }, false},
      {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
      {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
       false},
      {"a link out of the folder",
       [&](const std::filesystem::path& p) { std::filesystem::create_symlink(elsewhere, p); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    const std::filesystem::path path = caseDir / PrefsStore::FILE_NAME;
    c.make(path);
    // symlink_status does not follow links, so this records the link itself. A later comparison
    // then notices a link replaced by a regular file.
    const std::filesystem::file_status before = std::filesystem::symlink_status(path);
    const std::filesystem::path linkTarget =
        std::filesystem::is_symlink(before) ? std::filesystem::read_symlink(path) : std::filesystem::path();
    {
      // Declared before the store so that it is destroyed after it: the store's closing attempt to
      // save also runs with the reduced rights. Leaving the block restores the ids before the
      // checks that follow.
      std::optional<ScopedUnprivileged> user;
      if (c.refusedByPermissions) {
        user.emplace(caseDir.Path());
        if (!user->Ok()) {
          ADD_FAILURE() << "cannot take an unprivileged user's ids for this case";
          continue;
        }
      }
      // Turns a hang on the FIFO or on /dev/zero into a failure after 20 seconds. It keeps just
      // the pointer to the case's name, which is a string literal and so stays valid.
      ScopedWatchdog watchdog(20, c.what);
      CapturingLogSink log;
      {
        // The inner block closes the store before the log is counted, so a warning from its
        // destructor would be counted too.
        PrefsStore store(caseDir.Path());
        EXPECT_EQ(store.Count(), 0);
        EXPECT_TRUE(store.IsInMemoryOnly());
        store.SetString("PlayerData", "{}");
        EXPECT_EQ(store.GetString("PlayerData"), "{}");
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());
        // The refused saves do not discard the value; it stays readable in memory and is still
        // reported as unsaved.
        EXPECT_TRUE(store.HasUnsavedChanges());
      }
      EXPECT_EQ(log.Count(LogLevel::Warning, path.string()), 1);
      EXPECT_EQ(log.Entries().size(), 1u) << "one warning for the whole run";
    }
    EXPECT_EQ(caseDir.Entries(), std::set<std::string>{PrefsStore::FILE_NAME}) << "nothing moved aside or written";
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), before.type());
    if (c.refusedByPermissions) {
      EXPECT_EQ(ReadFile(path), progress);
    }
    if (!linkTarget.empty()) {
      EXPECT_EQ(std::filesystem::read_symlink(path), linkTarget);
    }
  }
  // The file behind the link must be unchanged too, which shows that no save was written through
  // the link.
  EXPECT_EQ(ReadFile(elsewhere), progress);
}

TEST_F(PrefsStoreTest, TwoDamagedFilesInOneSecondAreBothKept) {
  WriteFile(file, "first");
  CapturingLogSink log;
  // The temporary store lives until the semicolon: opening it moves "first" aside, and destroying
  // it writes {"x":"y"}.
  PrefsStore(dir.Path()).SetString("x", "y");  // its destructor saves a good file ...
  WriteFile(file, "second");                   // ... which gets damaged again
  PrefsStore again(dir.Path());
  // Collects the contents of all files in the folder. Exactly two values means the second move did
  // not overwrite the first kept file, and that no other file is left.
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
  // The check runs before anything is stored, so the refused calls leave no change behind, whether
  // the key or the value was bad.
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_NO_THROW(store.SetString("k", "\xf0\x9f\x8f\xb9"));  // U+1F3F9, four bytes
}

TEST_F(PrefsStoreTest, PendingChangesAreSavedWhenTheStoreCloses) {
  // Clears a global store that an earlier test in the same process may have set, so that Global()
  // has to throw.
  PrefsStore::SetGlobal(nullptr);
  EXPECT_THROW(PrefsStore::Global(), InvalidOperationError);

  // No Save is called here; the value reaches the disk because CloseGlobal saves what is pending.
  PrefsStore::OpenGlobal(dir.Path()).SetString("PlayerData", "{}");
  EXPECT_EQ(PrefsStore::Global().FilePath(), file);
  PrefsStore::CloseGlobal();
  EXPECT_FALSE(PrefsStore::HasGlobal());
  EXPECT_EQ(PrefsStore(dir.Path()).GetString("PlayerData"), "{}");

  PrefsStore mine(dir.Path());
  EXPECT_EQ(PrefsStore::SetGlobal(&mine), nullptr);
  EXPECT_EQ(&PrefsStore::Global(), &mine);
  // SetGlobal hands back the previous pointer and does not take ownership, as mine is a local
  // variable. Resetting it here keeps the global from pointing to a destroyed store.
  EXPECT_EQ(PrefsStore::SetGlobal(nullptr), &mine);
}

TEST_F(PrefsStoreTest, TheAutoSaverWritesAtTheEndOfAFrameThatChangedSomething) {
  PrefsStore store(dir.Path());
  World world;
  world.AddSystem<PrefsAutoSaver>(store);
  // A frame without changes must not create the file.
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
  // A rename cannot put a file in the place of a folder, least of all one with something in it, so
  // the write fails at its last step.
  std::filesystem::create_directories(folderTarget / "child");
  EXPECT_THROW(AtomicFile::Write(folderTarget, "new"), Error);
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"data", "folder"}));
  EXPECT_EQ(*AtomicFile::Read(target), "old");
  // A missing file gives an empty optional and not an exception, so callers can tell it from an
  // empty file.
  EXPECT_FALSE(AtomicFile::Read(dir / "missing").has_value());
}

}  // namespace
