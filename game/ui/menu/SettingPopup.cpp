/*
 * Connects the popup's buttons to two web links and to the stored analytics consent. The links
 * come from the configuration copy that Setup leaves and are read at press time. The consent is
 * kept outside the popup, so the label is derived from it again whenever the popup is enabled and
 * after each press.
 */
#include "game/ui/menu/SettingPopup.h"

#include "engine/core/Log.h"
#include "engine/platform/IWebLinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsConsent.h"

namespace Corvane::UI::Popups {

ENGINE_REFLECT(SettingPopup) {
  type.Base<Common::BasePopup>();
  type.Field("privacyButton", &SettingPopup::privacyButton_);
  type.Field("termsButton", &SettingPopup::termsButton_);
  type.Field("analyticsButton", &SettingPopup::analyticsButton_);
  type.Field("analyticsLabel", &SettingPopup::analyticsLabel_);
}

void SettingPopup::OnCreate() {
  BasePopup::OnCreate();
  AddOnEnableSubscription(privacyButton_.Get(), this, &SettingPopup::PrivacyButtonOnClick);
  AddOnEnableSubscription(termsButton_.Get(), this, &SettingPopup::TermsButtonOnClick);
  // Only this button is checked first, since content may leave the switch out.
  if (analyticsButton_) AddOnEnableSubscription(analyticsButton_.Get(), this, &SettingPopup::AnalyticsButtonOnClick);
}

void SettingPopup::OnEnable() {
  BasePopup::OnEnable();
  // Read afresh here because the consent may have changed since the label was last written.
  ShowAnalyticsSwitch();
}

void SettingPopup::AnalyticsButtonOnClick() {
  // A press that arrives while the popup doesn't count as shown leaves the consent alone.
  if (!IsShowed()) return;
  using AnalyticsSystems::AnalyticsConsent;
  // Every state other than Given counts as off, so a press from any of them answers yes, and a
  // press from Given answers no.
  AnalyticsConsent::Answer(AnalyticsConsent::Current() != Engine::UploadConsent::Given);
  ShowAnalyticsSwitch();
}

void SettingPopup::ShowAnalyticsSwitch() {
  if (Engine::Text* label = analyticsLabel_.Get())
    label->SetText(AnalyticsLabelText(AnalyticsSystems::AnalyticsConsent::Current() == Engine::UploadConsent::Given));
}

void SettingPopup::Setup(const Configuration::GameConfig& gameConfig) { gameConfig_ = gameConfig; }

void SettingPopup::PrivacyButtonOnClick() { OpenLink(gameConfig_.PrivacyLink()); }

void SettingPopup::TermsButtonOnClick() { OpenLink(gameConfig_.TermsLink()); }

bool SettingPopup::OpenLink(const std::string& url) {
  if (!Engine::IWebLinkOpener::IsWebUrl(url)) {
    Engine::Log::Warning("The settings popup did not open the link \"" + url +
                         "\": only http and https addresses are opened in the browser");
    return false;
  }
  return Engine::IWebLinkOpener::Current().Open(url);
}

}  // namespace Corvane::UI::Popups
