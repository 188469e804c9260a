#pragma once
// AnalyticsConsentPopup: the question asked over the menu on the first launch, "Share anonymous
// usage data to help improve the game?", with a YES and a NO button. Either button stores the
// answer (AnalyticsConsent::Answer) and closes the popup; it has no other way out, so the
// question is asked again next launch until it is answered. The question's label is set from
// AnalyticsConsent::Question, so the words are always the game's own.
#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "game/ui/BasePopup.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Corvane::UI::Popups {

class AnalyticsConsentPopup : public Common::BasePopup {
  ENGINE_REFLECTED(AnalyticsConsentPopup);

 public:
  Engine::Button* YesButton() const { return yesButton_.Get(); }
  Engine::Button* NoButton() const { return noButton_.Get(); }
  Engine::Text* QuestionText() const { return questionText_.Get(); }

  void OnCreate() override;

 private:
  void YesButtonOnClick() { Choose(true); }
  void NoButtonOnClick() { Choose(false); }
  void Choose(bool yes);

  Engine::Ref<Engine::Button> yesButton_;
  Engine::Ref<Engine::Button> noButton_;
  Engine::Ref<Engine::Text> questionText_;
};

}  // namespace Corvane::UI::Popups
