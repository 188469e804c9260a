// Every input kept under fuzz/ goes through the entry of its folder's name, as the libFuzzer
// program of that entry would feed it: the hand-made seeds (fuzz/corpus/<entry>) and the inputs
// a fuzz run found a fault with (fuzz/regressions/<entry>), which stay as regression tests once
// the fault is fixed. Built with the normal compiler; under ./test --sanitize the sanitizers
// watch the replay as they watch the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/entries/FuzzEntries.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Fuzzing::Entries;
using Corvane::Fuzzing::FindEntry;
using Corvane::Fuzzing::FuzzEntry;

const fs::path FUZZ_DIR = CORVANE_FUZZ_DIR;

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && !e.path().filename().string().starts_with(".")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptInputs, EveryKeptInputIsHandled) {
  const FuzzEntry* entry = FindEntry(GetParam());
  ASSERT_NE(entry, nullptr);
  std::vector<fs::path> inputs = FilesIn(FUZZ_DIR / "corpus" / entry->name);
  std::vector<fs::path> found = FilesIn(FUZZ_DIR / "regressions" / entry->name);
  inputs.insert(inputs.end(), found.begin(), found.end());
  if (inputs.empty()) GTEST_SKIP() << "nothing kept for " << entry->name;
  for (const fs::path& input : inputs) {
    // A crash ends the program: the last line names the input.
    std::fprintf(stderr, "replaying %s\n", input.string().c_str());
    try {
      entry->run(Contents(input));
    } catch (const std::exception& e) {
      ADD_FAILURE() << input.string() << ": " << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FuzzEntries, KeptInputs, ::testing::ValuesIn([] {
                           std::vector<std::string> names;
                           for (const FuzzEntry& e : Entries()) names.emplace_back(e.name);
                           return names;
                         }()),
                         [](const auto& info) { return info.param; });

// A folder whose name no entry has would be kept but never replayed.
TEST(KeptInputFolders, EachNamesAnEntry) {
  for (const char* kind : {"corpus", "regressions", "findings"}) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(FUZZ_DIR / kind, ec))
      if (e.is_directory()) {
        EXPECT_NE(FindEntry(e.path().filename().string()), nullptr) << e.path();
      }
  }
}

}  // namespace
