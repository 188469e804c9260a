/*
 * Turns the count of won levels and the level list into one offered level number, then fills the
 * title, the level row, the CP label and the location card from that number. Setup stores the
 * callback and the configuration that the START and settings handlers use later, so START does
 * nothing until Setup has run. The two location panels are switched apart from all this: a
 * repeated Setup leaves the chosen panel as it was.
 */
#include "game/ui/menu/MainMenuTab.h"

#include <algorithm>

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/SettingPopup.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(MainMenuTab) {
  type.Base<Common::BaseTab>();
  type.Field("levelArea", &MainMenuTab::levelArea_);
  type.Field("startButton", &MainMenuTab::startButton_);
  type.Field("settingButton", &MainMenuTab::settingButton_);
  type.Field("recommendetCPText", &MainMenuTab::recommendetCPText_);
  type.Field("levelTitleText", &MainMenuTab::levelTitleText_);
  type.Field("mainLocation", &MainMenuTab::mainLocation_);
  type.Field("dummyLocation", &MainMenuTab::dummyLocation_);
  type.Field("mainLocationButton", &MainMenuTab::mainLocationButton_);
  type.Field("dummyLocationButton", &MainMenuTab::dummyLocationButton_);
  type.Field("levelPicture", &MainMenuTab::levelPicture_);
  type.Field("levelName", &MainMenuTab::levelName_);
  type.Field("levelCards", &MainMenuTab::levelCards_);
  type.Field("allClearedTitle", &MainMenuTab::allClearedTitle_);
  type.Field("allClearedMessage", &MainMenuTab::allClearedMessage_);
}

std::string MainMenuTab::RecommendedCpLabel(float chunkCp) { return Engine::Format(" {0}", chunkCp); }

std::string MainMenuTab::LevelTitle(int levelNumber) { return "LEVEL " + std::to_string(levelNumber); }

void MainMenuTab::OnCreate() {
  AddOnEnableSubscription(settingButton_.Get(), this, &MainMenuTab::SettingButtonOnClick);
  AddOnEnableSubscription(startButton_.Get(), this, &MainMenuTab::StartButtonOnClick);
  AddOnEnableSubscription(mainLocationButton_.Get(), this, &MainMenuTab::MainLocationButtonOnClick);
  AddOnEnableSubscription(dummyLocationButton_.Get(), this, &MainMenuTab::DummyLocationButtonOnClick);
  // This is the only place that picks a panel without a press; Setup doesn't touch the panels,
  // which is why the player's choice survives it.
  ShowLocation(false);
}

void MainMenuTab::Setup(int levelsCompleted, const Configuration::LevelsConfig& levelsConfig,
                        std::function<void(int)> selectLevelCallback, const Configuration::GameConfig& gameConfig) {
  selectLevel_ = std::move(selectLevelCallback);
  gameConfig_ = gameConfig;

  // With 10 levels, 3 won offers level 4 and 10 won offers level 10 again; a count of -5 gives -4,
  // which the clamp lifts to 1. Comparing before adding keeps a huge count from overflowing, and
  // max(n, 1) keeps the clamp's upper bound from falling below its lower one.
  const int n = levelsConfig.Count();
  // The level after the won ones, kept to the configured levels whatever the record holds.
  currentLevelNumber_ = std::clamp(levelsCompleted < n ? levelsCompleted + 1 : n, 1, std::max(n, 1));
  // The lookup comes before any text is changed, so when it throws for an empty level list the
  // labels still show their earlier values, though the callback and configuration are already
  // replaced.
  const float chunkCp = levelsConfig.Level(currentLevelNumber_)->ChunkCp();

  Engine::Text* cpText = recommendetCPText_.Get();
  if (cpText == nullptr) throw Engine::NullReferenceError("The main menu tab has no recommended CP label.");
  cpText->SetText(RecommendedCpLabel(chunkCp));
  // Taken from the record, not from the offered number: with 10 levels, 9 won and 10 won both
  // offer level 10, but only the second counts as cleared.
  allCleared_ = levelsCompleted >= n;
  if (Engine::Text* title = levelTitleText_.Get())
    title->SetText(allCleared_ ? allClearedTitle_ : LevelTitle(currentLevelNumber_));

  Components::LevelArea* area = levelArea_.Get();
  if (area == nullptr) throw Engine::NullReferenceError("The main menu tab has no level area.");
  if (allCleared_)
    area->ShowAllCleared(n, allClearedMessage_);
  else
    area->Setup(currentLevelNumber_, n);

  // The offered level's own area on the card; a level without a card keeps the last picture.
  if (currentLevelNumber_ <= static_cast<int>(levelCards_.size())) {
    // Levels count from 1 and cards from 0, so level 3 reads card 2. The clamp above keeps the
    // number at 1 or more, so the index can't be negative.
    const LevelCard& card = levelCards_[static_cast<size_t>(currentLevelNumber_ - 1)];
    // Picture and name are checked separately: a card that fills only one of them changes that one
    // and leaves the other as shown.
    if (Engine::Image* picture = levelPicture_.Get(); picture != nullptr && !card.picture.IsNone())
      picture->SetSprite(card.picture);
    if (Engine::Text* name = levelName_.Get(); name != nullptr && !card.name.empty()) name->SetText(card.name);
  }
}

void MainMenuTab::StartButtonOnClick() {
  // Calling an empty std::function throws, so the check makes a press before Setup harmless.
  if (selectLevel_) selectLevel_(currentLevelNumber_);
}

void MainMenuTab::SettingButtonOnClick() {
  Common::ScreenController* controller = Common::ScreenController::Instance();
  if (controller == nullptr) throw Engine::NullReferenceError("There is no screen controller to show the settings popup.");
  Popups::SettingPopup* popup = controller->ShowPopup<Popups::SettingPopup>();
  // The popup is already showing when it gets the configuration; that is in time, because it reads
  // the links only when one of its buttons is pressed.
  popup->Setup(gameConfig_);
}

void MainMenuTab::MainLocationButtonOnClick() { ShowLocation(true); }

void MainMenuTab::DummyLocationButtonOnClick() { ShowLocation(false); }

// Either panel may be unset; the other is still switched.
void MainMenuTab::ShowLocation(bool dummy) const {
  if (Engine::SceneNode* node = dummyLocation_.Get()) node->SetActive(dummy);
  if (Engine::SceneNode* node = mainLocation_.Get()) node->SetActive(!dummy);
}

}  // namespace Corvane::UI::Components
