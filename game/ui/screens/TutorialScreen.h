#pragma once
// TutorialScreen: a stand-alone tutorial page whose play button appears only after
// playButtonDelay seconds, so the player looks at the page before leaving it. Pressing play
// marks the tutorial complete in the player record (saved), reports it, and calls the callback
// given to Setup. The first-run tutorial of a level is the game screen's overlay, not this
// screen; nothing in the level flow opens it.
//
//   auto* screen = ScreenController::Instance()->ShowScreen<TutorialScreen>();
//   screen->Setup(meta, [this] { StartGame(1); });
#include <functional>

#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/core/IMeta.h"
#include "game/ui/BaseScreen.h"

namespace Corvane::UI {

class TutorialScreen : public Common::BaseScreen {
  ENGINE_REFLECTED(TutorialScreen);

 public:
  void OnCreate() override;
  void OnEnable() override;

  // Stores both, hides the play button and shows it again after playButtonDelay seconds of game
  // time. Call it while the screen is shown (routines need an active screen):
  // Engine::InvalidOperationError otherwise.
  void Setup(Engine::Ref<Core::IMeta> meta, std::function<void()> callback);

  Engine::Button* PlayButton() const { return playButton_.Get(); }
  float PlayButtonDelay() const { return playButtonDelay_; }
  void SetPlayButtonDelay(float seconds) { playButtonDelay_ = seconds; }

 private:
  Engine::Routine ShowPlayButton();
  void PlayButtonOnClick();

  Engine::Ref<Engine::Button> playButton_;
  // Optional: fitted to the screen's safe area whenever the screen is shown.
  Engine::Ref<Engine::UiRect> safeArea_;
  float playButtonDelay_ = 1.5f;
  Engine::Ref<Core::IMeta> meta_;
  std::function<void()> callback_;
  Engine::RoutineHandle showPlayButton_;
};

}  // namespace Corvane::UI
