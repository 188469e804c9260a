#pragma once
// GameScreen: the screen shown while a level is played. It carries the menu button that leaves
// the level and, on a new player's first run, the tutorial overlay ("drag to move" over a dark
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
#include <functional>
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/core/Errors.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/config/GameConfig.h"
#include "game/core/Game.h"
#include "game/core/IMeta.h"
#include "game/core/Joystick.h"
#include "game/ui/BaseScreen.h"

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
    Setup(std::move(meta), Engine::Ref<Core::Joystick>(game->Joystick()), [game] { game->ResetInvincibility(); },
          std::move(config), tutorialCompleted);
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
  void JoystickOnStartMove();
  void UnsubscribeFromJoystick();
  void StartFade();
  Engine::Routine FadeTutorial();

  // Authored.
  Engine::Ref<Engine::Button> menuButton_;
  Engine::Ref<Engine::SceneNode> tutorialView_;
  // Optional: fitted to the screen's safe area whenever the screen is shown, so the menu button
  // placed inside it keeps clear of notches and rounded corners.
  Engine::Ref<Engine::UiRect> safeArea_;

  // From Setup.
  Engine::Ref<Core::IMeta> meta_;
  std::shared_ptr<const Configuration::GameConfig> config_;
  Engine::Ref<Core::Joystick> joystick_;
  std::function<void()> resetInvincibility_;

  Engine::EventToken startMoveToken_ = 0;
  Engine::RoutineHandle fadeTutorial_;
};

}  // namespace Corvane::UI
