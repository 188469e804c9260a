#pragma once
// MainMenuTab: the menu screen's first tab. It offers the next level (the one after the levels
// won, or the last level again once every level is won), shows its big "LEVEL n" title, its
// "AREA n/N" row, its area's picture and name on the location card (levelCards, one per level)
// and its recommended CP, starts it with the START button, and opens the settings popup from
// the gear button. Once every level is won the title and the row say so (allClearedTitle,
// allClearedMessage: "more levels soon") and START replays the last level.
//
// Two location panels share the tab: the main location and a locked "coming soon" one. Each
// panel's button switches to the other; the tab starts on the main panel when it is created
// and keeps the choice across tab switches and menu returns.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "game/config/GameConfig.h"
#include "game/config/LevelsConfig.h"
#include "game/ui/BaseTab.h"
#include "game/ui/menu/LevelArea.h"
#include "game/ui/menu/LevelCard.h"

namespace Engine {
class Button;
class Image;
class SceneNode;
class Text;
}  // namespace Engine

namespace Corvane::UI::Components {

class MainMenuTab : public Common::BaseTab {
  ENGINE_REFLECTED(MainMenuTab);

 public:
  // Offers level min(levelsCompleted + 1, number of levels). A level list without levels is a
  // content fault (Engine::IndexOutOfRangeError from the level lookup).
  void Setup(int levelsCompleted, const Configuration::LevelsConfig& levelsConfig,
             std::function<void(int)> selectLevelCallback, const Configuration::GameConfig& gameConfig);

  // The level the START button starts, counted from 1.
  int CurrentLevelNumber() const { return currentLevelNumber_; }

  // " 150" for 150 and " 12.5" for 12.5: the value in its shortest form after one space.
  static std::string RecommendedCpLabel(float chunkCp);
  // "LEVEL 3" for level 3.
  static std::string LevelTitle(int levelNumber);
  // Whether the last Setup found every level won.
  bool AllLevelsCleared() const { return allCleared_; }
  Engine::Image* LevelPicture() const { return levelPicture_.Get(); }
  Engine::Text* LevelName() const { return levelName_.Get(); }
  const std::vector<LevelCard>& LevelCards() const { return levelCards_; }

  Components::LevelArea* GetLevelArea() const { return levelArea_.Get(); }
  Engine::Button* StartButton() const { return startButton_.Get(); }
  Engine::Button* SettingButton() const { return settingButton_.Get(); }
  Engine::Button* MainLocationButton() const { return mainLocationButton_.Get(); }
  Engine::Button* DummyLocationButton() const { return dummyLocationButton_.Get(); }
  Engine::Text* RecommendetCpText() const { return recommendetCPText_.Get(); }
  Engine::Text* LevelTitleText() const { return levelTitleText_.Get(); }
  Engine::SceneNode* MainLocation() const { return mainLocation_.Get(); }
  Engine::SceneNode* DummyLocation() const { return dummyLocation_.Get(); }

  void OnCreate() override;

 private:
  void SettingButtonOnClick();
  void StartButtonOnClick();
  void MainLocationButtonOnClick();
  void DummyLocationButtonOnClick();
  void ShowLocation(bool dummy) const;

  Engine::Ref<Components::LevelArea> levelArea_;
  Engine::Ref<Engine::Button> startButton_;
  Engine::Ref<Engine::Button> settingButton_;
  Engine::Ref<Engine::Text> recommendetCPText_;
  // Optional: the big title above the level area.
  Engine::Ref<Engine::Text> levelTitleText_;
  Engine::Ref<Engine::SceneNode> mainLocation_;
  Engine::Ref<Engine::SceneNode> dummyLocation_;
  Engine::Ref<Engine::Button> mainLocationButton_;
  Engine::Ref<Engine::Button> dummyLocationButton_;
  // Optional: the location card's picture and name, set from levelCards for the offered level.
  Engine::Ref<Engine::Image> levelPicture_;
  Engine::Ref<Engine::Text> levelName_;
  std::vector<LevelCard> levelCards_;
  std::string allClearedTitle_ = "ALL CLEARED!";
  std::string allClearedMessage_ = "MORE LEVELS SOON";
  bool allCleared_ = false;

  int currentLevelNumber_ = 1;
  std::function<void(int)> selectLevel_;
  Configuration::GameConfig gameConfig_;
};

}  // namespace Corvane::UI::Components
