#pragma once
// What the menu tests share: a recording application controller and web-link opener, and the
// shipped menu screen and settings popup (assets/UI/Menu) under a screen controller built in
// code, on the 1080 x 1920 reference screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/TypeDescription.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneNode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/IWebLinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/chunks/ChunksConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/LevelsConfig.h"
#include "game/core/IMeta.h"
#include "game/model/Player.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/MainMenuTab.h"
#include "game/ui/menu/MenuScreen.h"
#include "support/TestWorld.h"

namespace Corvane::UI::Testing {

// Records what the menu asks of the application controller.
class FakeMeta : public Engine::Component, public Core::IMeta {
 public:
  Model::Player& Player() override { return player; }
  Engine::Camera* MainCamera() const override { return nullptr; }
  void TutorialCompleted() override {}
  void StartGame(int levelNumber) override { startedLevels.push_back(levelNumber); }
  void FinishGame(bool, int) override {}
  void GoToMenu() override {}
  void LeaveGame() override {}

  Model::Player player;
  std::vector<int> startedLevels;
};

// Takes every link it is given.
class RecordingLinkOpener : public Engine::IWebLinkOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// A level list of one level per recommended CP value.
inline std::shared_ptr<const Configuration::LevelsConfig> LevelsWithCp(const std::vector<float>& cps) {
  std::vector<Engine::AssetRef<ChunksSystem::ChunksConfig>> levels;
  for (float cp : cps)
    levels.emplace_back(std::make_shared<const ChunksSystem::ChunksConfig>(ChunksSystem::ChunkType::Chapter,
                                                                           std::vector<ChunksSystem::ChunkInfo>{},
                                                                           std::vector<ChunksSystem::ChunkOrderInfo>{}, cp));
  return std::make_shared<const Configuration::LevelsConfig>(std::move(levels), 0.0f, 0.0f, 0.0f);
}

class MenuTest : public Corvane::Testing::WorldTest {
 protected:
  static constexpr const char* TERMS = "https://corvane.test/terms";
  static constexpr const char* PRIVACY = "https://corvane.test/privacy";

  void SetUp() override {
    Engine::Screen::Reset();
    Engine::PhysicsLayers::LoadDefault();  // the weapon tab's idle character has a layer of its own
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Assets::SetRootDirectory(std::filesystem::path(CORVANE_TEST_DATA_DIR) / ".." / ".." / "assets");
    previousOpener_ = Engine::IWebLinkOpener::SetCurrent(&opener);

    // The game scene's interface: a canvas for screens, the controller on a canvas above it.
    Engine::SceneNode* root = world.CreateNode("Interface");
    Engine::SceneNode* canvasNode = world.CreateNode("Canvas", root);
    canvasNode->AddComponent<Engine::Canvas>();
    auto* scaler = canvasNode->AddComponent<Engine::CanvasFit>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreen);
    Engine::SceneNode* controllerNode = world.CreateNode("ScreenController", root);
    controllerNode->AddComponent<Engine::Canvas>()->SetSortOrder(10);
    controller = controllerNode->AddComponent<Common::ScreenController>();
    const Engine::TypeDescription& type = *Engine::TypeRegistry::FindFor(*controller);
    type.SetField(*controller, "canvas", "/Canvas");
    type.SetField(*controller, "screenPrefabs", Engine::Json::array({"UI/Menu/MenuScreen"}));
    type.SetField(*controller, "popupPrefabs", Engine::Json::array({"UI/Menu/SettingPopup"}));

    meta = world.CreateNode("Meta")->AddComponent<FakeMeta>();
    config.SetLevels(Engine::AssetRef<Configuration::LevelsConfig>(LevelsWithCp({150.0f, 12.5f, 300.0f})));
    config.SetArrowSpeed(3.0f);
    config.SetDistanceBetweenArrowColumns(50);
    config.SetTermsLink(TERMS);
    config.SetPrivacyLink(PRIVACY);
  }
  void TearDown() override {
    Engine::IWebLinkOpener::SetCurrent(previousOpener_);
    Engine::Assets::SetRootDirectory(previousRoot_);
    Engine::PhysicsLayers::Reset();
  }

  // What the application controller does at start-up and on every return to the menu.
  MenuScreen* ShowMenu() {
    MenuScreen* screen = controller->ShowScreen<MenuScreen>();
    screen->Setup(*meta, config);
    return screen;
  }
  Components::MainMenuTab* MainTab(const MenuScreen* screen) const {
    return screen->Node()->GetComponentInChildren<Components::MainMenuTab>(true);
  }
  static void Press(Engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->OnClick.Raise();
  }
  // The screen point at the centre of a rectangle.
  static Engine::Vec2 CentreOf(const Engine::Component* onNode) {
    const auto corners = onNode->Node()->GetComponent<Engine::UiRect>()->WorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }

  Engine::ScriptedInput& script = Engine::ScriptedInput::Install(world);
  Engine::UiSystem& ui = *world.AddSystem<Engine::UiSystem>(world);
  RecordingLinkOpener opener;
  Common::ScreenController* controller = nullptr;
  FakeMeta* meta = nullptr;
  Configuration::GameConfig config;

 private:
  std::filesystem::path previousRoot_;
  Engine::IWebLinkOpener* previousOpener_ = nullptr;
};

}  // namespace Corvane::UI::Testing
