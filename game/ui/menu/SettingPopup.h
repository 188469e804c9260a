#pragma once
// SettingPopup: the settings popup of the main menu tab, with the terms-of-use and privacy
// links of the game configuration (each button opens its link in the device's browser) and the
// Analytics switch: "ANALYTICS: ON" while the player shares usage data, "ANALYTICS: OFF"
// otherwise; a press gives the other answer (AnalyticsConsent::Answer), so switching off
// deletes the queued events.
//
// Only absolute http and https addresses leave the game: anything else (an empty link before
// Setup, a file path, a custom scheme) is refused with a warning and nothing is opened.
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "game/config/GameConfig.h"
#include "game/ui/BasePopup.h"

namespace Engine {
class Button;
class Text;
}

namespace Corvane::UI::Popups {

class SettingPopup : public Common::BasePopup {
  ENGINE_REFLECTED(SettingPopup);

 public:
  // Keeps the configuration whose links the buttons open.
  void Setup(const Configuration::GameConfig& gameConfig);

  Engine::Button* PrivacyButton() const { return privacyButton_.Get(); }
  Engine::Button* TermsButton() const { return termsButton_.Get(); }
  Engine::Button* AnalyticsButton() const { return analyticsButton_.Get(); }
  Engine::Text* AnalyticsLabel() const { return analyticsLabel_.Get(); }
  // The switch's label for a player who shares usage data (or not).
  static const char* AnalyticsLabelText(bool on) { return on ? "ANALYTICS: ON" : "ANALYTICS: OFF"; }
  const Configuration::GameConfig& GameConfig() const { return gameConfig_; }

  // Hands `url` to the installed web-link opener when it is an http or https address; refuses
  // anything else with a warning. True when the opener took it.
  static bool OpenLink(const std::string& url);

  void OnCreate() override;
  void OnEnable() override;

 private:
  void PrivacyButtonOnClick();
  void TermsButtonOnClick();
  void AnalyticsButtonOnClick();
  void ShowAnalyticsSwitch();

  Engine::Ref<Engine::Button> privacyButton_;
  Engine::Ref<Engine::Button> termsButton_;
  // Optional: a settings popup without the switch still shows its links.
  Engine::Ref<Engine::Button> analyticsButton_;
  Engine::Ref<Engine::Text> analyticsLabel_;
  // A copy (a few shared handles and the two links), so the popup keeps no pointer into an
  // asset it does not own.
  Configuration::GameConfig gameConfig_;
};

}  // namespace Corvane::UI::Popups
