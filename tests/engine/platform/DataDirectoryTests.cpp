/*
 * Exercises the choice and creation of the one data folder that the whole process shares. Each
 * test calls Init with a given path or with none, then checks the returned path, the folder on the
 * disk and the state left behind. Asking for the path before Init has succeeded is an error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "TempDir.h"
#include "engine/core/Errors.h"
#include "engine/platform/DataDirectory.h"

using namespace Engine;
using Corvane::Testing::ModeOf;
using Corvane::Testing::TempDir;
using Corvane::Testing::WriteFile;

namespace {

class DataDirectoryTest : public ::testing::Test {
 protected:
  // The chosen folder is static state, so it is cleared on both sides of each test; otherwise the
  // first check below, that Path throws before Init, would depend on which test ran earlier.
  void SetUp() override { DataDirectory::Reset(); }
  void TearDown() override { DataDirectory::Reset(); }
  TempDir dir;
};

TEST_F(DataDirectoryTest, AGivenFolderIsCreatedPrivateAndKeptAbsolute) {
  EXPECT_THROW(DataDirectory::Path(), InvalidOperationError);

  std::filesystem::path nested = dir / "a/b/data";
  EXPECT_EQ(DataDirectory::Init(nested), nested);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_EQ(ModeOf(nested), 0700u);
  EXPECT_EQ(DataDirectory::Path(), nested);

  // A relative folder is pinned to where the game started, not to a later working directory.
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  std::filesystem::path chosen = DataDirectory::Init(std::filesystem::path("rel/../here"));
  std::filesystem::current_path(previous);
  // The result is normalised as well as absolute: "rel/../here" becomes "here" under the temporary
  // folder, although "rel" was not created.
  EXPECT_EQ(chosen, dir / "here");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "here"));
}

TEST_F(DataDirectoryTest, AFileInTheWayIsAnError) {
  WriteFile(dir / "taken", "x");
  EXPECT_THROW(DataDirectory::Init(dir / "taken"), Error);
  EXPECT_THROW(DataDirectory::Init(dir / "taken/below"), Error);
  EXPECT_THROW(DataDirectory::Init(std::filesystem::path()), ArgumentError);
  EXPECT_FALSE(DataDirectory::IsInitialised());
}

TEST_F(DataDirectoryTest, WithoutAFolderItIsTheGamesPerUserFolder) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied before setenv runs, because changing the environment can invalidate the pointer getenv
  // returned. Afterwards that pointer serves only to tell an unset variable from an empty one.
  std::string previous = saved ? saved : "";
  ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  std::filesystem::path chosen = DataDirectory::Init();
  if (saved)
    ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(chosen, dir / "Corvane/Corvane");
  EXPECT_TRUE(std::filesystem::is_directory(chosen));
}

}  // namespace
