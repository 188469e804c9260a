#include "game/ui/screens/TutorialScreen.h"

#include "engine/core/SceneNode.h"
#include "game/analytics/Analytics.h"
#include "game/model/Player.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::UI {

ENGINE_REFLECT(TutorialScreen) {
  type.Base<Common::BaseScreen>();
  type.Field("playButton", &TutorialScreen::playButton_);
  type.Field("playButtonDelay", &TutorialScreen::playButtonDelay_, Engine::NumberRange::NonNegative());
  type.Field("safeArea", &TutorialScreen::safeArea_);
}

void TutorialScreen::OnCreate() { AddOnEnableSubscription(playButton_.Get(), this, &TutorialScreen::PlayButtonOnClick); }

void TutorialScreen::OnEnable() {
  BaseScreen::OnEnable();
  if (Engine::UiRect* area = safeArea_.Get()) Utils::EngineExtensions::ApplySafeArea(area);
}

void TutorialScreen::Setup(Engine::Ref<Core::IMeta> meta, std::function<void()> callback) {
  meta_ = std::move(meta);
  callback_ = std::move(callback);
  playButton_->Node()->SetActive(false);
  // A second Setup starts the delay over rather than letting the first one show the button.
  StopRoutine(showPlayButton_);
  showPlayButton_ = StartRoutine(ShowPlayButton());
}

Engine::Routine TutorialScreen::ShowPlayButton() {
  co_await Engine::WaitUnscaledSeconds{playButtonDelay_};
  // The screen's own routine: hiding the screen first stops it, and the button stays hidden
  // until the next Setup.
  if (Engine::Button* button = playButton_.Get()) button->Node()->SetActive(true);
}

void TutorialScreen::PlayButtonOnClick() {
  Model::Player& player = meta_->Player();
  player.IsTutorialComplete = true;
  player.Save();
  AnalyticsSystems::Analytics::TutorialCompleted();
  if (callback_) callback_();
}

}  // namespace Corvane::UI
