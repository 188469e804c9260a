/*
 * Leads both buttons into one path: each handler calls Choose, which hands the answer to
 * AnalyticsConsent and then closes the popup.
 */
#include "game/ui/menu/AnalyticsConsentPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsConsent.h"

namespace Corvane::UI::Popups {

ENGINE_REFLECT(AnalyticsConsentPopup) {
  type.Base<Common::BasePopup>();
  type.Field("yesButton", &AnalyticsConsentPopup::yesButton_);
  type.Field("noButton", &AnalyticsConsentPopup::noButton_);
  type.Field("questionText", &AnalyticsConsentPopup::questionText_);
}

void AnalyticsConsentPopup::OnCreate() {
  BasePopup::OnCreate();
  AddOnEnableSubscription(yesButton_.Get(), this, &AnalyticsConsentPopup::YesButtonOnClick);
  AddOnEnableSubscription(noButton_.Get(), this, &AnalyticsConsentPopup::NoButtonOnClick);
  // The label is optional here; without one the buttons still work.
  if (Engine::Text* text = questionText_.Get()) text->SetText(AnalyticsSystems::AnalyticsConsent::Question);
}

void AnalyticsConsentPopup::Choose(bool yes) {
  // One answer per showing: a press during the closing animation changes nothing.
  if (!IsShowed()) return;
  // The answer is given before closing starts, so whatever Close sets off finds it already made.
  AnalyticsSystems::AnalyticsConsent::Answer(yes);
  Close();
}

}  // namespace Corvane::UI::Popups
