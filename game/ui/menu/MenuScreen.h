#pragma once
// MenuScreen: the screen the game opens on and comes back to after every level. It holds two
// tabs, the main tab (the next level, its START button, the settings) and the weapon tab,
// switched by the bottom bar, over the endless arrow field.
//
// The application controller calls Setup right after every ShowScreen<MenuScreen>(): it shows
// the main tab with fresh values (the next level follows the record's won levels). The bottom
// bar's weapon button opens the weapon tab set up afresh from the record; its main button only
// shows the main tab again, as it was last set up.
//
// Tabs are nodes of the screen's template, never created: switching hides the tab shown and
// activates the other, so a hidden tab's buttons are silent. Tabs are found by exact class.
//
// Each rectangle of `safeAreas` is fitted to the screen's safe area whenever the screen is
// shown, so the controls placed inside keep clear of a notch, a camera cut-out and a gesture
// bar, while the backgrounds around them still fill the whole screen.
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"
#include "game/config/GameConfig.h"
#include "game/config/LevelsConfig.h"
#include "game/config/WeaponsConfig.h"
#include "game/core/IMeta.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/BaseTab.h"
#include "game/ui/menu/ArrowGround.h"
#include "game/ui/menu/BottomBar.h"

namespace Corvane::UI {

class MenuScreen : public Common::BaseScreen {
  ENGINE_REFLECTED(MenuScreen);

 public:
  // Builds the arrow field (first call only), keeps `meta` and shows the main tab set up for
  // the level after the record's won levels. A level list or weapon catalogue the template
  // leaves unset is taken from `gameConfig` (the shipped template leaves both to it).
  void Setup(Core::IMeta& meta, const Configuration::GameConfig& gameConfig);
  // Shows the weapon tab and sets it up from the record; `isNewWeaponAdded` marks the weapon
  // just claimed. Engine::InvalidOperationError before Setup.
  void OpenWeaponTab(bool isNewWeaponAdded);

  // The tab shown, or nullptr.
  Common::BaseTab* CurrentTab() const { return currentTab_.Get(); }
  const std::vector<Engine::Ref<Common::BaseTab>>& Tabs() const { return tabs_; }
  Components::BottomBar* GetBottomBar() const { return bottomBar_.Get(); }
  Components::ArrowGround* GetArrowGround() const { return arrowGround_.Get(); }
  float ArrowSpeed() const { return arrowSpeed_; }
  int DistanceBetweenArrowColumns() const { return distanceBetweenArrowColumns_; }
  const std::vector<Engine::Ref<Engine::UiRect>>& SafeAreas() const { return safeAreas_; }

  void OnCreate() override;
  void OnEnable() override;

 private:
  // Hides the tab shown, then shows the first tab of exactly class T. A class the screen has no
  // tab of throws Engine::ArgumentError, with the previous tab already hidden.
  template <class T>
  T* ShowTab() {
    return static_cast<T*>(ShowTabOfClass(typeid(T)));
  }
  Common::BaseTab* ShowTabOfClass(std::type_index type);
  void OpenMainMenuTab();
  Common::BaseTab* GetTab(std::type_index type) const;
  static void ShowTab(Common::BaseTab* tab);
  static void HideTab(Common::BaseTab* tab);
  // Hides the tab shown and leaves none current.
  void HideCurrentScreen();
  void OnSelectLevel(int level);
  Core::IMeta& RequireMeta() const;

  Engine::AssetRef<Configuration::LevelsConfig> levelsConfig_;
  Engine::AssetRef<Configuration::WeaponsConfig> weaponsConfig_;
  Engine::Ref<Components::BottomBar> bottomBar_;
  std::vector<Engine::Ref<Common::BaseTab>> tabs_;
  Engine::Ref<Components::ArrowGround> arrowGround_;
  // Optional: fitted to the safe area whenever the screen is shown.
  std::vector<Engine::Ref<Engine::UiRect>> safeAreas_;
  float arrowSpeed_ = 0.0f;
  int distanceBetweenArrowColumns_ = 0;
  Engine::Ref<Common::BaseTab> currentTab_;
  Engine::Ref<Core::IMeta> meta_;
  Engine::SoundRef music_;
  // The catalogue the weapon tab gets: weaponsConfig_, or the configuration's when unset.
  Engine::AssetRef<Configuration::WeaponsConfig> setupWeaponsConfig_;
};

}  // namespace Corvane::UI
