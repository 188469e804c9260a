/*
 * Runs the interface of a level in play: the tutorial overlay, the chapter counter, the pause and
 * the slow motion of a win. Setup clears what an earlier level left of the tutorial and then
 * either waits for the joystick or starts the fade. Pause and slow motion both write the engine's
 * global time scale, so each has an ending function that puts it back, and OnDisable calls both.
 * The handles, the token and the popup reference double as the state flags that guard against
 * starting or ending something twice.
 */
#include "game/ui/screens/GameScreen.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Rgba.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiVisual.h"
#include "game/model/Player.h"
#include "game/ui/ScreenController.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::UI {

ENGINE_REFLECT(GameScreen) {
  type.Base<Common::BaseScreen>();
  type.Field("menuButton", &GameScreen::menuButton_);
  type.Field("tutorialView", &GameScreen::tutorialView_);
  type.Field("safeArea", &GameScreen::safeArea_);
  type.Field("chapterProgress", &GameScreen::chapterProgress_);
  type.Field("chapterProgressView", &GameScreen::chapterProgressView_);
  type.Field("levelClearedView", &GameScreen::levelClearedView_);
  type.Field("levelClearedEffect", &GameScreen::levelClearedEffect_);
  type.Field("slowMotionScale", &GameScreen::slowMotionScale_);
  type.Field("slowMotionSeconds", &GameScreen::slowMotionSeconds_);
}

void GameScreen::OnCreate() { AddOnEnableSubscription(menuButton_.Get(), this, &GameScreen::MenuButtonOnClick); }

void GameScreen::OnEnable() {
  BaseScreen::OnEnable();
  if (Engine::UiRect* area = safeArea_.Get()) Utils::EngineExtensions::ApplySafeArea(area);
}

void GameScreen::OnDisable() {
  BaseScreen::OnDisable();
  if (Popups::PausePopup* popup = pausePopup_.Get()) {
    // Hidden while paused: the popup goes with the screen and the time runs again.
    popup->Resumed.Clear();
    // Both events are emptied before Close, so closing the popup can't call back into EndPause;
    // the call below then ends the pause exactly once.
    popup->LeaveChosen.Clear();
    popup->Close();
    EndPause(false);
  }
  fadeTutorial_ = {};  // the engine stops a hidden screen's routines
  // Must follow EndPause. If the pause began during slow motion, EndPause puts back a scale such
  // as 0.3, and this call then raises it to 1.
  EndSlowMotion();
}

// The StartMove handler captures a bare this, so it must be gone before the screen is.
void GameScreen::OnDestroy() { UnsubscribeFromJoystick(); }

void GameScreen::Setup(Engine::Ref<Core::IMeta> meta, Engine::Ref<Core::Joystick> joystick,
                       std::function<void()> resetInvincibility,
                       std::shared_ptr<const Configuration::GameConfig> config, bool tutorialCompleted) {
  if (!config) throw Engine::ArgumentError("The game screen needs the game config");
  meta_ = std::move(meta);
  config_ = std::move(config);
  resetInvincibility_ = std::move(resetInvincibility);

  if (Engine::SceneNode* banner = levelClearedView_.Get()) banner->SetActive(false);
  const bool recordSaysComplete = meta_->Player().IsTutorialComplete;
  menuButton_->Node()->SetActive(recordSaysComplete);
  tutorialView_->SetActive(!recordSaysComplete);

  // A screen shown again for another level starts from a clean state.
  UnsubscribeFromJoystick();
  StopRoutine(fadeTutorial_);
  fadeTutorial_ = {};
  // Replaced only after the unsubscribe above, because the token belongs to the old joystick.
  joystick_ = std::move(joystick);
  if (tutorialCompleted) return;

  Core::Joystick* stick = joystick_.Get();
  if (stick == nullptr) throw Engine::ArgumentError("The tutorial overlay needs the level's joystick");
  if (stick->InMotion())
    StartFade();
  else
    startMoveToken_ = stick->StartMove.Subscribe([this] { JoystickOnStartMove(); });
}

void GameScreen::ShowChapterProgress(int current, int total) {
  Engine::Text* label = chapterProgress_.Get();
  if (label == nullptr) return;
  // Without a separate backing node the label's own node is switched. A total of 0 hides the
  // counter, though the text is still written.
  Engine::SceneNode* view = chapterProgressView_ ? chapterProgressView_.Get() : label->Node();
  view->SetActive(total > 0);
  label->SetText("CHAPTER " + std::to_string(current) + "/" + std::to_string(total));
}

void GameScreen::ShowLevelCleared(const Engine::Vec3& burstAt) {
  menuButton_->Node()->SetActive(false);
  if (Engine::SceneNode* banner = levelClearedView_.Get()) banner->SetActive(true);
  if (const Engine::Template* effect = levelClearedEffect_.Get())
    effect->Instantiate(burstAt, Engine::Quat::Identity());  // placed before it starts emitting
  // A second call during the slow motion keeps the running routine, so its handle isn't lost and
  // the beat isn't prolonged.
  if (slowMotion_.IsNone()) slowMotion_ = StartRoutine(SlowMotion());
}

Engine::Routine GameScreen::SlowMotion() {
  Engine::Time::SetTimeScale(slowMotionScale_);
  // Real time is needed because the routine has slowed the clock itself: at the default 0.3 scale,
  // 0.9 real seconds move the level on by 0.27 seconds, while a scaled wait would last 3 real
  // seconds.
  co_await Engine::WaitUnscaledSeconds{slowMotionSeconds_};
  slowMotion_ = {};
  Engine::Time::SetTimeScale(1.0f);
}

void GameScreen::EndSlowMotion() {
  if (slowMotion_.IsNone()) return;
  StopRoutine(slowMotion_);
  slowMotion_ = {};
  // A stopped routine doesn't reach its own last line, so the normal scale is set here.
  Engine::Time::SetTimeScale(1.0f);
}

void GameScreen::MenuButtonOnClick() { Pause(); }

void GameScreen::Pause() {
  // A second pause would save the stopped clock's 0 as the scale to return to, and resuming would
  // then leave the level frozen.
  if (pausePopup_) return;
  auto* screens = Common::ScreenController::Instance();
  if (screens == nullptr) throw Engine::InvalidOperationError("The pause popup needs the scene's ScreenController");
  Popups::PausePopup* popup = screens->ShowPopup<Popups::PausePopup>();
  pausePopup_ = popup;
  timeScaleBeforePause_ = Engine::Time::TimeScale();
  Engine::Time::SetTimeScale(0.0f);
  Engine::Ref<GameScreen> self(this);
  popup->Resumed.Subscribe([self] {
    if (GameScreen* screen = self.Get()) screen->EndPause(false);
  });
  popup->LeaveChosen.Subscribe([self] {
    if (GameScreen* screen = self.Get()) screen->EndPause(true);
  });
}

void GameScreen::EndPause(bool leave) {
  if (!pausePopup_) return;
  // Dropped before anything else, so a repeated call returns at the check above. If leaving the
  // level hides this screen, OnDisable also finds no pause left to end.
  pausePopup_ = nullptr;
  Engine::Time::SetTimeScale(timeScaleBeforePause_);
  if (leave)
    if (Core::IMeta* meta = meta_.Get()) meta->LeaveGame();
}

void GameScreen::JoystickOnStartMove() {
  // One drag is enough, so the handler removes itself and IsWaitingForFirstMove turns false.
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
  // Lasts as long as the tweens and runs on the same unscaled clock, so the overlay is switched
  // off only once it has faded.
  co_await Engine::WaitUnscaledSeconds{TUTORIAL_FADE_SECONDS};

  // Cleared before the calls below, so the fade no longer counts as running when the controller
  // hears that the tutorial is done.
  fadeTutorial_ = {};
  menuButton_->Node()->SetActive(true);
  tutorialView_->SetActive(false);
  meta_->TutorialCompleted();
  if (resetInvincibility_) resetInvincibility_();
}

}  // namespace Corvane::UI
