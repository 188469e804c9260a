#pragma once
// The fixture of the asset tests: named layers, the test content as the assets directory, and
// a scratch directory for files a test writes itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Layers.h"
#include "support/TestWorld.h"

namespace AssetsTest {

inline std::filesystem::path DataDir() { return std::filesystem::path(CORVANE_TEST_DATA_DIR) / "assets"; }

// A fresh directory for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

class AssetsTestBase : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override {
    Engine::Layers::SetName(8, "Enemy");
    Engine::Layers::SetName(9, "Player");
    Engine::Assets::SetRootDirectory(DataDir() / "content");
    HookLog().clear();
    Filler::failValidate = false;
  }
  void TearDown() override {
    Engine::Assets::Clear();
    Engine::Layers::Reset();
    Filler::failValidate = false;
  }
};

// Runs `f`, expecting a ContentError; returns it (a default one when nothing was thrown).
template <class F>
Engine::ContentError CatchContentError(F&& f) {
  try {
    f();
  } catch (const Engine::ContentError& e) {
    return e;
  }
  ADD_FAILURE() << "no ContentError was thrown";
  return Engine::ContentError("", "", "");
}

}  // namespace AssetsTest
