/*
 * Runs the menu as a set of ready-made tabs of which one is current, with currentTab_ as the
 * shared record of which. Every switch goes through ShowTabOfClass, which hides the old tab, finds
 * the new one by class, activates it and updates the bottom bar. Setup must come first: it stores
 * the application controller and the weapon catalogue that later presses on the bar and on START
 * rely on.
 */
#include "game/ui/menu/MenuScreen.h"

#include "engine/audio/SoundSystem.h"

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "game/model/Player.h"
#include "game/ui/menu/MainMenuTab.h"
#include "game/ui/weapontab/WeaponTab.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::UI {

using Components::MainMenuTab;
using Components::WeaponTab;

ENGINE_REFLECT(MenuScreen) {
  type.Base<Common::BaseScreen>();
  type.Field("levelsConfig", &MenuScreen::levelsConfig_);
  type.Field("weaponsConfig", &MenuScreen::weaponsConfig_);
  type.Field("music", &MenuScreen::music_);
  type.Field("bottomBar", &MenuScreen::bottomBar_);
  type.Field("tabs", &MenuScreen::tabs_);
  type.Field("arrowGround", &MenuScreen::arrowGround_);
  type.Field("safeAreas", &MenuScreen::safeAreas_);
}

void MenuScreen::OnCreate() {
  BaseScreen::OnCreate();
  Components::BottomBar* bar = bottomBar_.Get();
  if (bar == nullptr) throw Engine::NullReferenceError("The menu screen has no bottom bar.");
  // The callbacks reach the controller only when pressed, so the bar can be wired here, before
  // Setup has supplied it.
  bar->Setup([this] { OpenWeaponTab(false); }, [this] { OpenMainMenuTab(); });
}

void MenuScreen::OnEnable() {
  BaseScreen::OnEnable();
  Engine::Sounds::Music(*this, music_);
  for (const auto& entry : safeAreas_)
    if (Engine::UiRect* area = entry.Get()) Utils::EngineExtensions::ApplySafeArea(area);
}

void MenuScreen::Setup(Core::IMeta& meta, const Configuration::GameConfig& gameConfig) {
  // The template's own references win; left out, the screen follows the configuration.
  const Configuration::LevelsConfig& levels = levelsConfig_ ? *levelsConfig_ : gameConfig.Levels();
  // Kept in a member because the weapon tab is set up anew at each opening, long after this call;
  // the level list is needed only while Setup runs.
  setupWeaponsConfig_ = weaponsConfig_ ? weaponsConfig_ : gameConfig.WeaponsConfigRef();

  arrowSpeed_ = gameConfig.ArrowSpeed();
  distanceBetweenArrowColumns_ = gameConfig.DistanceBetweenArrowColumns();
  if (Components::ArrowGround* ground = arrowGround_.Get()) ground->Setup(distanceBetweenArrowColumns_, arrowSpeed_);

  meta_ = &meta;
  // Held as a weak handle, which only an engine object can give.
  if (!meta_) throw Engine::ArgumentError("The menu screen's application controller must be an engine object.");
  MainMenuTab* tab = ShowTab<MainMenuTab>();
  // The callback captures the screen and not `meta`, so a level start goes through the weak handle
  // and RequireMeta reports a missing controller with an error.
  tab->Setup(meta.Player().CompletedLevels, levels, [this](int level) { OnSelectLevel(level); }, gameConfig);
}

void MenuScreen::OpenWeaponTab(bool isNewWeaponAdded) {
  // Fetched before the switch, so a call made before Setup throws with the current tab still
  // showing.
  Core::IMeta& meta = RequireMeta();
  WeaponTab* tab = ShowTab<WeaponTab>();
  tab->Setup(meta.Player(), setupWeaponsConfig_.Shared(), isNewWeaponAdded);
}

void MenuScreen::OpenMainMenuTab() {
  // A hand left empty on the weapon tab gets its stored weapon back: START plays what the tab
  // shows.
  if (auto* weapons = dynamic_cast<WeaponTab*>(currentTab_.Get())) weapons->RestoreHands();
  ShowTab<MainMenuTab>();
}

void MenuScreen::OnSelectLevel(int level) { RequireMeta().StartGame(level); }

Core::IMeta& MenuScreen::RequireMeta() const {
  Core::IMeta* meta = meta_.Get();
  if (meta == nullptr) throw Engine::InvalidOperationError("The menu screen was not set up: it has no application controller.");
  return *meta;
}

Common::BaseTab* MenuScreen::ShowTabOfClass(std::type_index type) {
  // Hiding comes first even when the requested tab is the one already open; that tab is then
  // deactivated and activated again.
  HideCurrentScreen();
  Common::BaseTab* tab = GetTab(type);
  if (tab == nullptr)
    throw Engine::ArgumentError("The menu screen has no tab of class " + Engine::TypeRegistry::NameOf(type) + ".");
  currentTab_ = tab;
  ShowTab(tab);
  if (Components::BottomBar* bar = bottomBar_.Get()) bar->MarkOpen(type == std::type_index(typeid(WeaponTab)));
  return tab;
}

Common::BaseTab* MenuScreen::GetTab(std::type_index type) const {
  // typeid on the dereferenced pointer gives the tab's real class, so a subclass of the requested
  // one doesn't match. This exact match is what makes the static_cast in ShowTab<T> valid. Unset
  // entries are skipped.
  for (const auto& entry : tabs_)
    if (Common::BaseTab* tab = entry.Get(); tab != nullptr && std::type_index(typeid(*tab)) == type) return tab;
  return nullptr;
}

void MenuScreen::HideCurrentScreen() {
  if (Common::BaseTab* tab = currentTab_.Get()) HideTab(tab);
  currentTab_.Reset();
}

void MenuScreen::ShowTab(Common::BaseTab* tab) { tab->Node()->SetActive(true); }

void MenuScreen::HideTab(Common::BaseTab* tab) { tab->Node()->SetActive(false); }

}  // namespace Corvane::UI
