#pragma once
// The weapon tab of tests/data/weapontab in a fresh world, over a catalogue of eight weapons
// W0..W7 made here (CP 100, 200, ... 800; even ones carry the light crossbow, odd ones the heavy
// one) and a player record whose saves the test can count.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/SceneNode.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/config/WeaponsConfig.h"
#include "game/model/Player.h"
#include "game/ui/weapontab/WeaponTab.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

class WeaponTabTest : public WorldTest {
 protected:
  using Hand = UI::Components::WeaponTab::Hand;
  using Names = std::vector<std::string>;

  // Equals the number of CP values the constructor passes to MakeCatalogue; the two have to be
  // changed together.
  static constexpr int WEAPON_COUNT = 8;

  WeaponTabTest() : previousStore_(Engine::PrefsStore::SetGlobal(&store_)) {
    previousRoot_ = Engine::Assets::RootDirectory();
    // Has to come before MakeCatalogue, which loads the crossbow templates from this root.
    Engine::Assets::SetRootDirectory(std::filesystem::path(CORVANE_TEST_DATA_DIR) / "weapontab");
    catalogue = MakeCatalogue({100, 200, 300, 400, 500, 600, 700, 800});
    player.WeaponsNameList = {"W3", "W6", "W1"};
    player.SetWeaponNameLeftHand("W3");
    player.SetWeaponNameRightHand("W6");
  }
  // Puts back the globals while store_ still exists, so later tests do not reach a store that is
  // gone.
  ~WeaponTabTest() override {
    Engine::Assets::SetRootDirectory(previousRoot_);
    Engine::PrefsStore::SetGlobal(previousStore_);
  }

  static Engine::TemplateRef<Gameplay::Shooting::CrossbowView> Crossbow(const std::string& path) {
    // Pairs the loaded template with the path it came from, as a reference read from content would
    // carry both.
    return Engine::TemplateRef<Gameplay::Shooting::CrossbowView>(
        Engine::AssetRef<Engine::Template>(Engine::Assets::Load<Engine::Template>(path), path));
  }
  static std::string CrossbowPathOf(int index) { return index % 2 == 0 ? "Crossbows/Light" : "Crossbows/Heavy"; }

  static std::shared_ptr<const Configuration::WeaponsConfig> MakeCatalogue(const std::vector<int>& cp) {
    std::vector<Configuration::WeaponConfigDTO> weapons;
    for (size_t i = 0; i < cp.size(); ++i) {
      const int index = static_cast<int>(i);
      // Values repeat in cycles so that neighbours differ. For W5 they are 5 % 3 + 1 = 3, CP 600
      // and 5 % 4 = 1, with a red part of 0.5 and, the index being odd, the heavy crossbow.
      Configuration::WeaponVisualConfig view(index % 3 + 1, cp[i], index % 4, 0, Engine::Rgba(0.1f * index, 0.5f, 0.2f, 1.0f),
                                             Engine::Sprite("Icons/W" + std::to_string(index)));
      weapons.emplace_back("W" + std::to_string(index), nullptr, 0.1f, 1, 1.0f, view, Crossbow(CrossbowPathOf(index)));
    }
    return std::make_shared<const Configuration::WeaponsConfig>(std::move(weapons));
  }

  // Opens the tab as the menu does, making it on the first call.
  void Open(bool isNewWeaponAdded = false) {
    // Later calls keep the same tab and run Setup on it again, so a test can reopen it with a
    // changed record.
    if (tab == nullptr) {
      Engine::SceneNode* node = Engine::Assets::Load<Engine::Template>("UI/WeaponTab/WeaponTab")->Instantiate();
      tab = node->GetComponent<UI::Components::WeaponTab>();
      // Ends Open but not the test that called it, which goes on with a null tab after the failure
      // is recorded.
      ASSERT_NE(tab, nullptr);
    }
    tab->Setup(player, catalogue, isNewWeaponAdded);
  }

  UI::Components::WeaponPanel& Panel() const { return *tab->GetWeaponPanel(); }
  // A card by its place in the panel; a card that is gone fails the test (it throws) instead of
  // being read from freed memory.
  UI::Buttons::WeaponButton& Card(int i) const { return *Panel().WeaponButtons().at(static_cast<size_t>(i)); }
  static bool Shown(const UI::Buttons::WeaponButton& card) { return card.Node()->IsActiveInTree(); }
  // The weapons of the panel cards on screen, in card order.
  // The owned weapons' cards shown in the panel (the locked ones are counted apart).
  Names ShownCards() const {
    Names names;
    for (const auto& ref : Panel().WeaponButtons())
      if (Shown(*ref.Get()) && ref->IsActive()) names.push_back(ref->WeaponConfig()->WeaponName());
    return names;
  }
  int ShownLockedCards() const {
    int count = 0;
    for (const auto& ref : Panel().WeaponButtons()) count += Shown(*ref.Get()) && !ref->IsActive();
    return count;
  }
  UI::Buttons::WeaponButton* ShownCardOf(const std::string& name) const {
    for (const auto& ref : Panel().WeaponButtons())
      if (Shown(*ref.Get()) && ref->IsActive() && ref->WeaponConfig()->WeaponName() == name) return ref.Get();
    return nullptr;
  }
  // Presses the shown card of a weapon, as a tap would.
  void Pick(const std::string& name) const {
    UI::Buttons::WeaponButton* card = ShownCardOf(name);
    ASSERT_NE(card, nullptr) << name << " is not in the panel";
    card->GetButton()->OnClick.Raise();
  }
  void EmptyLeft() const { tab->LeftChangeButton()->OnClick.Raise(); }
  void EmptyRight() const { tab->RightChangeButton()->OnClick.Raise(); }
  std::string Cp() const { return tab->ActiveCpValue()->GetText(); }
  int Saves() const { return analytics_.CountOf(AnalyticsSystems::RecordingAnalytics::CallKind::ReportUserProfile); }
  std::string PlateWeapon(UI::Components::WeaponPlate* plate) const {
    return plate->IsFilled() ? plate->WeaponButton()->WeaponConfig()->WeaponName() : std::string("+");
  }

  std::shared_ptr<const Configuration::WeaponsConfig> catalogue;
  Model::Player player;
  UI::Components::WeaponTab* tab = nullptr;

 private:
  TempDir dir_;
  // Opened on dir_, so it must be declared after it; previousStore_ follows because its
  // initialiser makes this store global.
  Engine::PrefsStore store_{dir_.Path()};
  AnalyticsSystems::RecordingAnalytics analytics_;
  Engine::PrefsStore* previousStore_;
  std::filesystem::path previousRoot_;
};

}  // namespace Corvane::Testing
