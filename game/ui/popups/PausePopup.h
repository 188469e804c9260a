#pragma once
// PausePopup: the popup the game screen's pause button opens over a level in play. The level's
// time stands still while it is open (the game screen stops it, as the skill offer does), and it
// has two ways out: Resume closes it and lets the level run again, Leave closes it and leaves the
// level the way the game always has (IMeta::LeaveGame: the level torn down, the menu shown).
// Pressing the dark shade around the panel resumes as well.
//
// The popup only reports the choice (Resumed, LeaveChosen) and closes itself; what the choice
// does is up to its opener. Each choice is reported once: a second press during the closing
// animation reaches nobody.
#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/BasePopup.h"

namespace Engine {
class Button;
}

namespace Corvane::UI::Popups {

class PausePopup : public Common::BasePopup {
  ENGINE_REFLECTED(PausePopup);

 public:
  Engine::Event<> Resumed;
  Engine::Event<> LeaveChosen;

  Engine::Button* ResumeButton() const { return resumeButton_.Get(); }
  Engine::Button* LeaveButton() const { return leaveButton_.Get(); }

  void OnCreate() override;

 protected:
  // The close area (the shade) resumes.
  void ClosePopup() override;

 private:
  void ResumeButtonOnClick();
  void LeaveButtonOnClick();
  // Closes and raises `choice` once.
  void Choose(Engine::Event<>& choice);

  Engine::Ref<Engine::Button> resumeButton_;
  Engine::Ref<Engine::Button> leaveButton_;
  bool chosen_ = false;
};

}  // namespace Corvane::UI::Popups
