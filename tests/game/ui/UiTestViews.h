/*
 * Supplies views whose plain public counters record clicks, enabling, disabling and closing.
 * OnCreate hooks a button to its handler, and the overrides add to the counters as the calls
 * arrive. The counters start at 0 and nothing here resets them, so the difference between two
 * readings is the number of calls in between.
 */
#pragma once
// The views of the screen tests: small screens, a tab and popups that count what happens to
// them. Their templates are under tests/data/ui/UI.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseDialogPopup.h"
#include "game/ui/BasePopup.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/BaseTab.h"

namespace Corvane::UI::Testing {

class TestTab : public Common::BaseTab {
 public:
  ENGINE_REFLECTED(TestTab);
  // Takes the pointer out of button once, when OnCreate runs, so a button assigned later is not
  // the one subscribed.
  void OnCreate() override { AddOnEnableSubscription(button.Get(), [this] { ++clicks; }); }

  Engine::Ref<Engine::Button> button;
  int clicks = 0;
};

class TestMenuScreen : public Common::BaseScreen {
 public:
  ENGINE_REFLECTED(TestMenuScreen);
  void OnCreate() override { AddOnEnableSubscription(playButton.Get(), this, &TestMenuScreen::OnPlay); }
  void OnEnable() override {
    BaseScreen::OnEnable();
    ++enables;
  }
  void OnDisable() override {
    BaseScreen::OnDisable();
    ++disables;
  }
  // Virtual, so a subclass override is what the member pointer subscribed in OnCreate reaches.
  virtual void OnPlay() { ++plays; }

  Engine::Ref<Engine::Button> playButton;
  Engine::Ref<TestTab> tab;
  int enables = 0;
  int disables = 0;
  int plays = 0;
};

class TestSubMenuScreen : public TestMenuScreen {
 public:
  ENGINE_REFLECTED(TestSubMenuScreen);
};

class TestLevelScreen : public Common::BaseScreen {
 public:
  ENGINE_REFLECTED(TestLevelScreen);
};

// Described, but no template of it is listed.
class MissingScreen : public Common::BaseScreen {
 public:
  ENGINE_REFLECTED(MissingScreen);
};

class NoticePopup : public Common::BasePopup {
 public:
  ENGINE_REFLECTED(NoticePopup);
  int closes = 0;

 protected:
  // Counts first and then lets the base do the real closing.
  void ClosePopup() override {
    ++closes;
    BasePopup::ClosePopup();
  }
};

class QuestionDialog : public Common::BaseDialogPopup {
 public:
  ENGINE_REFLECTED(QuestionDialog);
  int confirmations = 0;
  int cancellations = 0;

 protected:
  // The base version is not called here or in the cancelling override, so an answer is counted and
  // nothing else happens.
  void ClosePopupWithConfirmation() override { ++confirmations; }
  void ClosePopupWithСancellation() override { ++cancellations; }
};

class MissingPopup : public Common::BasePopup {
 public:
  ENGINE_REFLECTED(MissingPopup);
};

}  // namespace Corvane::UI::Testing
