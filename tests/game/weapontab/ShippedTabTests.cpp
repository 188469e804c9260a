// The weapon tab the game ships (assets/UI/WeaponTab) over a catalogue of eight weapons: it
// loads, is wired, runs a weapon change, and its character camera covers the character area.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/config/WeaponsConfig.h"
#include "game/model/Player.h"
#include "game/ui/weapontab/WeaponTab.h"
#include "game/utils/DoubleExtensions.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {
namespace {

// Two tests share one fixture that opens the tab on the real assets. Its constructor swaps the
// global prefs store, asset root, screen size and physics layers for the test's own, and its
// destructor undoes this. SetUp then fills a catalogue and a player, instantiates the template
// under a canvas and calls Setup, so each test body starts with an open tab. One test presses
// buttons and reads the plates and the player back; the other compares the camera's rect with a UI
// area.
const std::filesystem::path ASSETS = std::filesystem::path(CORVANE_TEST_DATA_DIR) / ".." / ".." / "assets";

class ShippedTabTest : public WorldTest {
 protected:
  // Members are built in declaration order, so store_ already exists when its address becomes the
  // global store.
  ShippedTabTest() : previousStore_(Engine::PrefsStore::SetGlobal(&store_)) {
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Assets::SetRootDirectory(ASSETS);
    Engine::Screen::Set(1080, 1920, 400);
    Engine::PhysicsLayers::LoadDefault();  // the template names its layers
  }
  // This body runs before the members are destroyed, so the global store no longer points at
  // store_ when that goes away.
  ~ShippedTabTest() override {
    Engine::Screen::Reset();
    Engine::PhysicsLayers::Reset();
    Engine::Assets::SetRootDirectory(previousRoot_);
    Engine::PrefsStore::SetGlobal(previousStore_);
  }

  void SetUp() override {
    // A catalogue of our own: the shipped one belongs to the game's content and is checked there.
    std::vector<Configuration::WeaponConfigDTO> weapons;
    // Weapon i has CP 100 + 50 * i and 1 + i % 4 stars: W3 gets CP 250 and four stars, W6 gets CP
    // 400 and three. Icon files count from 1, so W0 uses Crossbow1.
    for (int i = 0; i < 8; ++i) {
      Configuration::WeaponVisualConfig view(1 + i % 3, 100 + 50 * i, 1 + i % 4, 0, Engine::Rgba::White(),
                                             Engine::Sprite("UI/WeaponTab/Icons/Crossbow" + std::to_string(i + 1)));
      weapons.emplace_back("W" + std::to_string(i), nullptr, 0.1f, 1, 1.0f, view);
    }
    catalogue = std::make_shared<const Configuration::WeaponsConfig>(std::move(weapons));
    // The order matters: panel cards follow it, and the last name is the one marked new. W3 and W6
    // go to the hands, which leaves W0 on card 2.
    player.WeaponsNameList = {"W3", "W6", "W0"};
    player.SetWeaponNameLeftHand("W3");
    player.SetWeaponNameRightHand("W6");

    Engine::SceneNode* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<Engine::UiRect>();
    canvas->AddComponent<Engine::Canvas>();
    Engine::SceneNode* node = Engine::Assets::Load<Engine::Template>("UI/WeaponTab/WeaponTab")->Instantiate(canvas);
    tab = node->GetComponent<UI::Components::WeaponTab>();
    // A fatal failure here also keeps the test body from running with a null tab.
    ASSERT_NE(tab, nullptr);
    tab->Setup(player, catalogue, true);
  }

  std::shared_ptr<const Configuration::WeaponsConfig> catalogue;
  Model::Player player;
  UI::Components::WeaponTab* tab = nullptr;

 private:
  TempDir dir_;
  Engine::PrefsStore store_{dir_.Path()};
  AnalyticsSystems::RecordingAnalytics analytics_;
  Engine::PrefsStore* previousStore_;
  std::filesystem::path previousRoot_;
};

TEST_F(ShippedTabTest, ShowsTheHandsTheirTotalAndTheCatalogue) {
  const auto& weapons = catalogue->Weapons();
  ASSERT_EQ(tab->GetWeaponPanel()->WeaponButtons().size(), weapons.size());
  // Compares addresses, so the plate must refer to the entry in this very catalogue, not to an
  // equal copy.
  EXPECT_EQ(tab->LeftPlate()->WeaponButton()->WeaponConfig(), &weapons[3]);
  EXPECT_EQ(tab->RightPlate()->WeaponButton()->WeaponConfig(), &weapons[6]);
  // 250 + 400 = 650 with the weapons made in SetUp.
  const int total = weapons[3].View().CpCount() + weapons[6].View().CpCount();
  EXPECT_EQ(tab->ActiveCpValue()->GetText(), Utils::DoubleExtensions::ToStringShortOneSingle(static_cast<float>(total)));
  // Every card's star row has a star for the most stars a weapon shows.
  EXPECT_EQ(tab->GetWeaponPanel()->WeaponButtons()[0]->Stars().size(), 4u);

  // The third owned weapon is the only card on show, marked new.
  const UI::Buttons::WeaponButton* card = tab->GetWeaponPanel()->WeaponButtons()[2].Get();
  EXPECT_TRUE(card->Node()->IsActiveInTree());
  EXPECT_TRUE(card->NewWeaponState()->Node()->ActiveSelf());

  // The right hand has to be emptied first: a card ignores presses while no hand waits for a
  // weapon.
  tab->RightChangeButton()->OnClick.Raise();
  card->GetButton()->OnClick.Raise();
  EXPECT_EQ(player.WeaponNameRightHand(), weapons[0].WeaponName());
  EXPECT_EQ(tab->ActiveHand(), UI::Components::WeaponTab::Hand::None);
}

TEST_F(ShippedTabTest, TheCharacterCameraDrawsIntoTheCharacterArea) {
  Frames(1);
  const Engine::Camera* camera = tab->Character()->GetComponentInChildren<Engine::Camera>();
  ASSERT_NE(camera, nullptr);
  const auto* area = tab->Node()->Find("CharacterArea")->GetComponent<Engine::UiRect>();
  const auto corners = area->WorldCorners();
  // The camera's rect is in fractions of the screen and the corners are in pixels, hence the
  // factors 1080 and 1920 set in the constructor. Corners 0 and 2 are diagonal, so their
  // difference gives width and height.
  EXPECT_NEAR(camera->rect.x * 1080.0f, corners[0].x, 0.5f);
  EXPECT_NEAR(camera->rect.y * 1920.0f, corners[0].y, 0.5f);
  EXPECT_NEAR(camera->rect.width * 1080.0f, corners[2].x - corners[0].x, 0.5f);
  EXPECT_NEAR(camera->rect.height * 1920.0f, corners[2].y - corners[0].y, 0.5f);
  // Well inside the screen, between the plates.
  EXPECT_GT(camera->rect.width, 0.2f);
  EXPECT_LT(camera->rect.x + camera->rect.width, 1.0f);
  EXPECT_GT(camera->rect.y, 0.4f);
}

}  // namespace
}  // namespace Corvane::Testing
