#include "game/ui/screens/GameScreen.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Rgba.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiVisual.h"
#include "game/model/Player.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::UI {

ENGINE_REFLECT(GameScreen) {
  type.Base<Common::BaseScreen>();
  type.Field("menuButton", &GameScreen::menuButton_);
  type.Field("tutorialView", &GameScreen::tutorialView_);
  type.Field("safeArea", &GameScreen::safeArea_);
}

void GameScreen::OnCreate() { AddOnEnableSubscription(menuButton_.Get(), this, &GameScreen::MenuButtonOnClick); }

void GameScreen::OnEnable() {
  BaseScreen::OnEnable();
  if (Engine::UiRect* area = safeArea_.Get()) Utils::EngineExtensions::ApplySafeArea(area);
}

void GameScreen::OnDisable() {
  BaseScreen::OnDisable();
  fadeTutorial_ = {};  // the engine stops a hidden screen's routines
}

void GameScreen::OnDestroy() { UnsubscribeFromJoystick(); }

void GameScreen::Setup(Engine::Ref<Core::IMeta> meta, Engine::Ref<Core::Joystick> joystick,
                       std::function<void()> resetInvincibility,
                       std::shared_ptr<const Configuration::GameConfig> config, bool tutorialCompleted) {
  if (!config) throw Engine::ArgumentError("The game screen needs the game config");
  meta_ = std::move(meta);
  config_ = std::move(config);
  resetInvincibility_ = std::move(resetInvincibility);

  const bool recordSaysComplete = meta_->Player().IsTutorialComplete;
  menuButton_->Node()->SetActive(recordSaysComplete);
  tutorialView_->SetActive(!recordSaysComplete);

  // A screen shown again for another level starts from a clean state.
  UnsubscribeFromJoystick();
  StopRoutine(fadeTutorial_);
  fadeTutorial_ = {};
  joystick_ = std::move(joystick);
  if (tutorialCompleted) return;

  Core::Joystick* stick = joystick_.Get();
  if (stick == nullptr) throw Engine::ArgumentError("The tutorial overlay needs the level's joystick");
  if (stick->InMotion())
    StartFade();
  else
    startMoveToken_ = stick->StartMove.Subscribe([this] { JoystickOnStartMove(); });
}

void GameScreen::MenuButtonOnClick() {
  if (Core::IMeta* meta = meta_.Get()) meta->LeaveGame();
}

void GameScreen::JoystickOnStartMove() {
  UnsubscribeFromJoystick();
  // A drag reported while the screen is hidden cannot fade anything; the next Setup sees the
  // moved joystick and fades then.
  if (IsActiveAndEnabled()) StartFade();
}

void GameScreen::UnsubscribeFromJoystick() {
  if (startMoveToken_ == 0) return;
  if (Core::Joystick* stick = joystick_.Get()) stick->StartMove.Unsubscribe(startMoveToken_);
  startMoveToken_ = 0;
}

void GameScreen::StartFade() { fadeTutorial_ = StartRoutine(FadeTutorial()); }

Engine::Routine GameScreen::FadeTutorial() {
  // The overlay is interface: its delay and fade run on unscaled time.
  co_await Engine::WaitUnscaledSeconds{config_->DelayBeforeHidingTutorialSec()};

  // Transparent white, as the overlay's pictures and labels all fade the same way.
  constexpr Engine::Rgba FADED{1.0f, 1.0f, 1.0f, 0.0f};
  Engine::TweenManager& tweens = Engine::TweenManager::For(*GetWorld());
  for (Engine::UiVisual* graphic : tutorialView_->GetComponentsInChildren<Engine::UiVisual>()) {
    tweens
        .To([graphic] { return graphic->Color(); }, [graphic](const Engine::Rgba& c) { graphic->SetColor(c); },
            FADED, TUTORIAL_FADE_SECONDS)
        .OnUnscaledClock()
        .BindTo(graphic);
  }
  co_await Engine::WaitUnscaledSeconds{TUTORIAL_FADE_SECONDS};

  fadeTutorial_ = {};
  menuButton_->Node()->SetActive(true);
  tutorialView_->SetActive(false);
  meta_->TutorialCompleted();
  if (resetInvincibility_) resetInvincibility_();
}

}  // namespace Corvane::UI
