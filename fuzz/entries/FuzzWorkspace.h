#pragma once
// FuzzWorkspace: the process's scratch folder for the fuzz entries, made once under the
// temporary directory ($TMPDIR) and removed when the process ends normally. It holds a copy of
// the shipped assets (the asset cache's root while the entries run, so an input can be written
// in as a content file without touching assets/), and a data folder for the game. Setting it up
// also quiets the log (set CORVANE_FUZZ_LOG=1 to see it), installs a silent analytics back end,
// a headless phone screen and the shipped layer settings.
#include <filesystem>
#include <string>
#include <string_view>

namespace Corvane::Fuzzing {

class FuzzWorkspace {
 public:
  // Sets everything up on first use.
  static FuzzWorkspace& Get();

  const std::filesystem::path& Root() const { return root_; }
  // The copy of the shipped assets, the asset cache's root.
  const std::filesystem::path& Assets() const { return assets_; }
  // An empty folder of that name under the root (emptied when it exists).
  std::filesystem::path FreshFolder(std::string_view name) const;

  // Writes `contents` to `file` exactly (a FuzzFault when it cannot).
  static void WriteFile(const std::filesystem::path& file, std::string_view contents);

  ~FuzzWorkspace();
  FuzzWorkspace(const FuzzWorkspace&) = delete;
  FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

 private:
  FuzzWorkspace();

  std::filesystem::path root_;
  std::filesystem::path assets_;
};

}  // namespace Corvane::Fuzzing
