#pragma once
// DeveloperOptionsPage: the "Game" page of the developer panel, drawing the DeveloperOptions
// entries grouped by their categories. It registers itself when made and leaves the panel when
// destroyed. Headless runs keep the page registered but never draw it.
namespace Corvane::Debug {

class DeveloperOptions;

class DeveloperOptionsPage {
 public:
  static constexpr const char* TITLE = "Game";

  explicit DeveloperOptionsPage(DeveloperOptions& options);
  ~DeveloperOptionsPage();
  DeveloperOptionsPage(const DeveloperOptionsPage&) = delete;
  DeveloperOptionsPage& operator=(const DeveloperOptionsPage&) = delete;

  int Token() const { return token_; }

 private:
  void Draw();

  DeveloperOptions& options_;
  int token_ = 0;
};

}  // namespace Corvane::Debug
