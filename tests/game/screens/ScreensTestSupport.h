#pragma once
// What the screen tests share: the shipped screen templates in a fresh world, a stand-in for the
// application controller that writes every call into one ordered log, and a preferences store
// and analytics back end of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneNode.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/config/GameConfig.h"
#include "game/core/IMeta.h"
#include "game/model/Player.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

using CallLog = std::vector<std::string>;

// The controller as the screens see it: the record, and the calls they make, in order.
class FakeMeta final : public Engine::Component, public Core::IMeta {
 public:
  Model::Player& Player() override { return player; }
  Engine::Camera* MainCamera() const override { return nullptr; }
  void TutorialCompleted() override { Record("TutorialCompleted"); }
  void StartGame(int levelNumber) override { Record("StartGame " + std::to_string(levelNumber)); }
  void FinishGame(bool isComplete, int chunkNumber) override {
    Record(std::string("FinishGame ") + (isComplete ? "won " : "lost ") + std::to_string(chunkNumber));
  }
  void GoToMenu() override { Record("GoToMenu"); }
  void LeaveGame() override { Record("LeaveGame"); }

  void Record(std::string call) {
    if (log != nullptr) log->push_back(std::move(call));
  }

  Model::Player player;
  CallLog* log = nullptr;
};

class ScreenTest : public WorldTest {
 protected:
  ScreenTest() : previousStore_(Engine::PrefsStore::SetGlobal(&store)) {}
  ~ScreenTest() override { Engine::PrefsStore::SetGlobal(previousStore_); }

  void SetUp() override {
    Engine::Screen::Reset();
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Assets::SetRootDirectory(std::filesystem::path(CORVANE_TEST_DATA_DIR) / ".." / ".." / "assets");
    meta = world.CreateNode("Meta")->AddComponent<FakeMeta>();
    meta->log = &log;
    config->SetDelayBeforeHidingTutorialSec(0.5f);
  }
  void TearDown() override { Engine::Assets::SetRootDirectory(previousRoot_); }

  // The screen of a shipped template, as the screen controller makes it.
  template <class T>
  T* Instantiate(const std::string& path) {
    Engine::SceneNode* node = Engine::Assets::Load<Engine::Template>(path)->Instantiate();
    T* screen = node->GetComponent<T>();
    EXPECT_NE(screen, nullptr) << path;
    return screen;
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 120.0 + 0.5)); }

  TempDir dir;
  Engine::PrefsStore store{dir.Path()};
  AnalyticsSystems::RecordingAnalytics analytics;
  std::shared_ptr<Configuration::GameConfig> config = std::make_shared<Configuration::GameConfig>();
  CallLog log;
  FakeMeta* meta = nullptr;

 private:
  Engine::PrefsStore* previousStore_;
  std::filesystem::path previousRoot_;
};

}  // namespace Corvane::Testing
