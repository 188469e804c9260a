#pragma once
// SettingPopup: the settings popup of the main menu tab, with the terms-of-use and privacy
// links of the game configuration. Each button opens its link in the device's browser.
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
}

namespace Corvane::UI::Popups {

class SettingPopup : public Common::BasePopup {
  ENGINE_REFLECTED(SettingPopup);

 public:
  // Keeps the configuration whose links the buttons open.
  void Setup(const Configuration::GameConfig& gameConfig);

  Engine::Button* PrivacyButton() const { return privacyButton_.Get(); }
  Engine::Button* TermsButton() const { return termsButton_.Get(); }
  const Configuration::GameConfig& GameConfig() const { return gameConfig_; }

  // Hands `url` to the installed web-link opener when it is an http or https address; refuses
  // anything else with a warning. True when the opener took it.
  static bool OpenLink(const std::string& url);

  void OnCreate() override;

 private:
  void PrivacyButtonOnClick();
  void TermsButtonOnClick();

  Engine::Ref<Engine::Button> privacyButton_;
  Engine::Ref<Engine::Button> termsButton_;
  // A copy (a few shared handles and the two links), so the popup keeps no pointer into an
  // asset it does not own.
  Configuration::GameConfig gameConfig_;
};

}  // namespace Corvane::UI::Popups
