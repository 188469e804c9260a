#pragma once
// GameScreen: the screen shown while a level is played. It carries the pause button (the
// "menu button" of the template) and, on a new player's first run, the tutorial overlay ("drag to move" over a dark
// layer). The overlay stays until the player first drags; then, after
// DelayBeforeHidingTutorialSec, every graphic of the overlay fades to transparent over one
// second, the overlay goes, the menu button appears, and the controller records the tutorial
// (IMeta::TutorialCompleted) before the level run drops its tutorial invincibility
// (Game::ResetInvincibility) — in that order.
//
// The fade belongs to the screen: hiding the screen (the level ended first) stops it and the
// tutorial is not recorded. The joystick reports a first drag only once in its lifetime, so a
// later run that still has the tutorial pending and finds the joystick already moved starts the
// fade at once instead of waiting for a drag that will never be reported.
//
// At the top, inside the safe area, a counter shows which chapter of the level is being played.
//
// When the level is won the screen plays the win's moment (ShowLevelCleared): the pause button
// goes, the "LEVEL CLEARED" banner comes up, the burst effect plays round the hero and the
// level's time runs slow for a short beat of real time; the screen stays up (the HUD) until the
// final screen replaces it. Hiding the screen ends the slow motion.
//
// The pause button opens the Paused popup (PausePopup) and stops the level's time, as the skill
// offer does; Resume lets the time run again at the scale it had, Leave lets it run and leaves
// the level (IMeta::LeaveGame). The screen hidden while paused (the level ended from outside)
// closes the popup and lets the time run again too.
#include <algorithm>
#include <functional>
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/core/Errors.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "game/chunks/ChunksConfig.h"
#include "game/chunks/IFlow.h"
#include "game/config/GameConfig.h"
#include "game/config/LevelsConfig.h"
#include "game/core/Game.h"
#include "game/core/IMeta.h"
#include "game/core/Joystick.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/popups/PausePopup.h"

namespace Corvane::UI {

class GameScreen : public Common::BaseScreen {
  ENGINE_REFLECTED(GameScreen);

 public:
  // Called by the controller right after ShowScreen<GameScreen>() when a level starts.
  // `tutorialCompleted` is the player record's IsTutorialComplete. The menu button is shown
  // exactly when the record says the tutorial is complete and the overlay exactly when it does
  // not; with the tutorial pending the screen waits for the game's joystick to start moving.
  // Defined here so that only its caller, the controller, links against the level run.
  void Setup(Engine::Ref<Core::IMeta> meta, Core::Game* game, std::shared_ptr<const Configuration::GameConfig> config,
             bool tutorialCompleted) {
    if (game == nullptr) throw Engine::ArgumentError("The game screen needs the level run");
    const int chapters = config ? static_cast<int>(config->Levels().Level(game->LevelNumber())->Order().size()) : 0;
    Setup(std::move(meta), Engine::Ref<Core::Joystick>(game->Joystick()), [game] { game->ResetInvincibility(); },
          std::move(config), tutorialCompleted);
    ShowChapterProgress(1, chapters);
    if (ChunksSystem::IFlow* flow = game->ChaptersFlow()) {
      // The stream lives as long as the level; each cleared chapter moves the count on.
      Engine::Ref<GameScreen> self(this);
      auto cleared = std::make_shared<int>(0);
      const int generation = ++progressGeneration_;
      flow->OnChunkCompleted.Subscribe([self, cleared, chapters, generation](ChunksSystem::Chunk*) {
        GameScreen* screen = self.Get();
        if (screen == nullptr || screen->progressGeneration_ != generation) return;
        *cleared += 1;
        screen->ShowChapterProgress(std::min(*cleared + 1, chapters), chapters);
      });
    }
  }
  // The same with the level run's two parts given one by one: the joystick whose first drag
  // starts the fade, and what ends the tutorial invincibility. For tools and tests that run the
  // screen without a level.
  void Setup(Engine::Ref<Core::IMeta> meta, Engine::Ref<Core::Joystick> joystick,
             std::function<void()> resetInvincibility, std::shared_ptr<const Configuration::GameConfig> config,
             bool tutorialCompleted);

  // The fade's length once it has started (after the configured delay), in seconds.
  static constexpr float TUTORIAL_FADE_SECONDS = 1.0f;

  Engine::Button* MenuButton() const { return menuButton_.Get(); }
  // The pause button is the menu button: it opens the Paused popup.
  Engine::Button* PauseButton() const { return menuButton_.Get(); }
  // The chapter counter at the top: "CHAPTER 2/4" (hidden when the level has no chapters).
  void ShowChapterProgress(int current, int total);
  Engine::Text* ChapterProgress() const { return chapterProgress_.Get(); }

  // The win's moment (see above); `burstAt` is where the burst plays, in the world.
  void ShowLevelCleared(const Engine::Vec3& burstAt);
  Engine::SceneNode* LevelClearedView() const { return levelClearedView_.Get(); }
  bool IsSlowMotion() const { return !slowMotion_.IsNone(); }
  float SlowMotionScale() const { return slowMotionScale_; }
  // Opens the Paused popup and stops the level's time; nothing when it is already open.
  void Pause();
  bool IsPaused() const { return pausePopup_.Get() != nullptr; }
  Popups::PausePopup* OpenPausePopup() const { return pausePopup_.Get(); }
  Engine::SceneNode* TutorialView() const { return tutorialView_.Get(); }
  // Waiting for the joystick's first drag.
  bool IsWaitingForFirstMove() const { return startMoveToken_ != 0; }
  bool IsFadingTutorial() const { return !fadeTutorial_.IsNone(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void MenuButtonOnClick();
  // The popup's choice: the time runs again; `leave` then leaves the level.
  void EndPause(bool leave);
  void JoystickOnStartMove();
  void UnsubscribeFromJoystick();
  void StartFade();
  Engine::Routine FadeTutorial();
  Engine::Routine SlowMotion();
  void EndSlowMotion();

  // Authored.
  Engine::Ref<Engine::Button> menuButton_;
  Engine::Ref<Engine::SceneNode> tutorialView_;
  // Optional: fitted to the screen's safe area whenever the screen is shown, so the menu button
  // placed inside it keeps clear of notches and rounded corners.
  Engine::Ref<Engine::UiRect> safeArea_;
  // Optional: the chapter counter label, and what is hidden with it (its backing).
  Engine::Ref<Engine::Text> chapterProgress_;
  Engine::Ref<Engine::SceneNode> chapterProgressView_;
  int progressGeneration_ = 0;
  // Optional: the banner of a won level, hidden until then.
  Engine::Ref<Engine::SceneNode> levelClearedView_;
  // Optional: the burst effect of a won level (plays and goes by itself).
  Engine::AssetRef<Engine::Template> levelClearedEffect_;
  float slowMotionScale_ = 0.3f;
  float slowMotionSeconds_ = 0.9f;  // of real time

  // From Setup.
  Engine::Ref<Core::IMeta> meta_;
  std::shared_ptr<const Configuration::GameConfig> config_;
  Engine::Ref<Core::Joystick> joystick_;
  std::function<void()> resetInvincibility_;

  Engine::EventToken startMoveToken_ = 0;
  Engine::Ref<Popups::PausePopup> pausePopup_;
  float timeScaleBeforePause_ = 1.0f;
  Engine::RoutineHandle fadeTutorial_;
  Engine::RoutineHandle slowMotion_;
};

}  // namespace Corvane::UI
