// The weapon tab's hand plates, panel and CP total: what the player sees and what the record
// holds after each press.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/ui/Image.h"
#include "game/ui/weapontab/ShopIdleCharacter.h"
#include "game/ui/weapontab/WeaponPanel.h"
#include "game/ui/weapontab/WeaponPlate.h"
#include "tests/game/weapontab/WeaponTabFixture.h"

namespace Corvane::Testing {
namespace {

using UI::Buttons::WeaponButton;
using TabHand = UI::Components::WeaponTab::Hand;

TEST_F(WeaponTabTest, OpeningListsTheOwnedWeaponsInOwnedOrderWithoutTheHandWeapons) {
  player.WeaponsNameList = {"W5", "W3", "W0", "W6", "W1"};
  Open();
  ASSERT_EQ(Panel().WeaponButtons().size(), static_cast<size_t>(WEAPON_COUNT));
  // Card i shows the i-th owned weapon; W3 and W6 are in the hands; the cards past the owned
  // five show the weapons still to win, locked.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Card(i).WeaponConfig()->WeaponName(), player.WeaponsNameList[i]);
  EXPECT_EQ(ShownCards(), (Names{"W5", "W0", "W1"}));
  for (int i = 5; i < WEAPON_COUNT; ++i) {
    EXPECT_TRUE(Shown(Card(i))) << i;
    EXPECT_FALSE(Card(i).IsActive()) << i;
  }
  EXPECT_EQ(ShownLockedCards(), WEAPON_COUNT - 5);
  EXPECT_EQ(PlateWeapon(tab->LeftPlate()), "W3");
  EXPECT_EQ(PlateWeapon(tab->RightPlate()), "W6");
  EXPECT_TRUE(Shown(*tab->LeftPlate()->WeaponButton()));
  EXPECT_FALSE(tab->LeftPlate()->PlusIcon()->Node()->ActiveSelf());
  EXPECT_EQ(tab->ActiveHand(), Hand::None);
  EXPECT_EQ(tab->PlatesToChange(), 0);
}

TEST_F(WeaponTabTest, OnlyTheLastOwnedWeaponIsMarkedNewAndOnlyRightAfterAClaim) {
  for (bool isNew : {true, false}) {
    SCOPED_TRACE(isNew ? "after a claim" : "from the bottom bar");
    Open(isNew);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Card(i).NewWeaponState()->Node()->ActiveSelf(), isNew && i == 2) << "card " << i;
  }
}

TEST_F(WeaponTabTest, ACardShowsItsWeaponsLevelCpStarsAndColour) {
  Open();
  const WeaponButton& card = Card(2);  // W1: level 2, CP 200, one star
  EXPECT_EQ(card.LevelCountText()->GetText(), "2");
  EXPECT_EQ(card.CpCountText()->GetText(), "200");
  ASSERT_EQ(card.Stars().size(), 3u);
  EXPECT_EQ(card.Stars()[0]->Sprite(), card.ActiveStar());
  EXPECT_EQ(card.Stars()[1]->Sprite(), card.DeactivateStar());
  EXPECT_EQ(card.Stars()[2]->Sprite(), card.DeactivateStar());
  EXPECT_EQ(card.WeaponIcon().path, "Icons/W1");
  EXPECT_NE(card.ActiveStar(), card.DeactivateStar());
}

TEST_F(WeaponTabTest, EmptyingAPlateGivesItsWeaponBackToThePanelAndMakesEveryCardWobble) {
  player.WeaponsNameList = {"W3", "W6", "W1", "W2"};
  Open();
  EmptyLeft();
  EXPECT_EQ(PlateWeapon(tab->LeftPlate()), "+");
  EXPECT_TRUE(tab->LeftPlate()->PlusIcon()->Node()->ActiveSelf());
  EXPECT_FALSE(Shown(*tab->LeftPlate()->WeaponButton()));
  // W3 is back; W6 stays in the right hand and is not offered.
  EXPECT_EQ(ShownCards(), (Names{"W3", "W1", "W2"}));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("card " + std::to_string(i));
    EXPECT_TRUE(Card(i).IsReadyToClick());
    EXPECT_FLOAT_EQ(Card(i).OffsetBounce(), static_cast<float>(i) / 6.0f);
    EXPECT_EQ(Card(i).IsClockwise(), i % 2 == 1);
  }
  // Locked cards never get ready.
  EXPECT_FALSE(Card(5).IsReadyToClick());
  EXPECT_EQ(tab->ActiveHand(), Hand::Left);
  EXPECT_EQ(tab->PlatesToChange(), 1);
  // Nothing is stored until a weapon is chosen.
  EXPECT_EQ(player.WeaponNameLeftHand(), "W3");
  EXPECT_EQ(Saves(), 0);
}

// The hand state machine, driven by the change buttons (L, R), panel picks (a weapon name) and
// reopening the tab (O), checked against the hands stored at the end.
struct HandCase {
  const char* name;
  std::vector<std::string> steps;
  std::string left, right;        // stored hands at the end
  TabHand waiting;    // the hand waiting at the end
  int platesToChange;
  bool panelReady;
  int saves;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandStateTest : public WeaponTabTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(HandStateTest, EachPickFillsExactlyOneHand) {
  const HandCase& c = GetParam();
  player.WeaponsNameList = {"W3", "W6", "W1", "W2", "W4"};
  Open();
  for (const std::string& step : c.steps) {
    if (step == "L")
      EmptyLeft();
    else if (step == "R")
      EmptyRight();
    else if (step == "O")
      Open();
    else
      Pick(step);
  }
  EXPECT_EQ(player.WeaponNameLeftHand(), c.left);
  EXPECT_EQ(player.WeaponNameRightHand(), c.right);
  EXPECT_EQ(tab->ActiveHand(), c.waiting);
  EXPECT_EQ(tab->PlatesToChange(), c.platesToChange);
  EXPECT_EQ(Card(0).IsReadyToClick(), c.panelReady);
  EXPECT_EQ(Saves(), c.saves);
  // A filled plate shows its hand's stored weapon; the panel never offers a weapon on a plate.
  for (auto* plate : {tab->LeftPlate(), tab->RightPlate()}) {
    if (!plate->IsFilled()) continue;
    const std::string weapon = PlateWeapon(plate);
    EXPECT_EQ(weapon, plate == tab->LeftPlate() ? c.left : c.right);
    EXPECT_EQ(ShownCardOf(weapon), nullptr) << weapon << " is both on a plate and in the panel";
  }
}

INSTANTIATE_TEST_SUITE_P(
    WeaponTab, HandStateTest,
    ::testing::Values(
        HandCase{"LeftThenPick", {"L", "W1"}, "W1", "W6", TabHand::None, 0, false, 1},
        HandCase{"RightThenPick", {"R", "W2"}, "W3", "W2", TabHand::None, 0, false, 1},
        HandCase{"SameChangeButtonTwice", {"L", "L"}, "W3", "W6", TabHand::Left, 1, true, 0},
        HandCase{"BothEmptiedFirstPickGoesToTheLastEmptied", {"L", "R", "W1"}, "W3", "W1", TabHand::Left, 1,
                 true, 1},
        HandCase{"BothEmptiedThenTwoPicks", {"L", "R", "W1", "W2"}, "W2", "W1", TabHand::None, 0, false, 2},
        HandCase{"BothEmptiedTheOtherWayRound", {"R", "L", "W1", "W2"}, "W1", "W2", TabHand::None, 0, false, 2},
        HandCase{"AHandWeaponCanMoveToTheOtherHand", {"L", "R", "W3", "W6"}, "W6", "W3", TabHand::None, 0,
                 false, 2},
        HandCase{"ReopenedHalfwayKeepsTheStoredHands", {"L", "O"}, "W3", "W6", TabHand::None, 0, false, 0},
        HandCase{"ReopenedThenTheOtherHand", {"L", "O", "R", "W4"}, "W3", "W4", TabHand::None, 0, false, 1},
        HandCase{"ReopenedAfterBothEmptied", {"L", "R", "O", "L", "W1"}, "W1", "W6", TabHand::None, 0, false,
                 1}),
    [](const ::testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

TEST_F(WeaponTabTest, APickStoresTheRecordAndHidesThePressedCard) {
  Open();
  EmptyRight();
  Pick("W1");
  EXPECT_EQ(PlateWeapon(tab->RightPlate()), "W1");
  EXPECT_EQ(ShownCardOf("W1"), nullptr);
  EXPECT_EQ(ShownCards(), (Names{"W6"}));
  ASSERT_TRUE(Model::Player::Load().WeaponNameRightHand() == "W1");
  EXPECT_EQ(Saves(), 1);
}

TEST_F(WeaponTabTest, ACardIgnoresPressesWhileNoHandWaits) {
  Open();
  // W1's card is shown but not ready: pressing it changes nothing and leaves it in the panel.
  Pick("W1");
  EXPECT_EQ(player.WeaponNameLeftHand(), "W3");
  EXPECT_EQ(player.WeaponNameRightHand(), "W6");
  EXPECT_NE(ShownCardOf("W1"), nullptr);
  EXPECT_EQ(Saves(), 0);
}

TEST_F(WeaponTabTest, AHandWeaponNotInTheCatalogueFailsTheSetup) {
  player.SetWeaponNameLeftHand("Gone");
  EXPECT_THROW(Open(), Engine::InvalidOperationError);
}

TEST_F(WeaponTabTest, TheCpTotalIsTheShortFormOfBothHandsAndChangesOnlyOnAChoice) {
  struct Case {
    std::vector<int> cp;  // W0..W3
    const char* opened;   // W3 + W2
    const char* picked;   // W3 + W1, after the right hand took W1
  };
  const Case cases[] = {
      {{0, 120, 150, 130}, "280", "250"},
      {{0, 500, 650, 620}, "1.3K", "1.1K"},
      {{0, 9, 0, 1}, "1", "10"},
      {{0, 1, 49800, 50250}, "100K", "50.3K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    std::vector<int> cp = c.cp;
    cp.resize(WEAPON_COUNT, 0);
    catalogue = MakeCatalogue(cp);
    player.WeaponsNameList = {"W3", "W2", "W1"};
    player.SetWeaponNameLeftHand("W3");
    player.SetWeaponNameRightHand("W2");
    Open();
    EXPECT_EQ(Cp(), c.opened);
    EmptyRight();
    EXPECT_EQ(Cp(), c.opened);
    Pick("W1");
    EXPECT_EQ(Cp(), c.picked);
  }
}

TEST_F(WeaponTabTest, TheIdleCharacterHoldsTheHandWeaponsCrossbows) {
  Open();
  Gameplay::ShopIdleCharacter* character = tab->Character();
  // W3 heavy on the left, W6 light on the right.
  ASSERT_NE(character->CrossbowInLeftHand(), nullptr);
  EXPECT_EQ(character->CrossbowInLeftHand()->Name(), "Heavy");
  EXPECT_EQ(character->CrossbowInRightHand()->Name(), "Light");

  EmptyRight();
  Pick("W1");
  Frames(1);  // the old model goes at the end of the frame
  ASSERT_EQ(character->RightHandRoot()->ChildCount(), 1);
  Engine::SceneNode* model = character->CrossbowInRightHand();
  EXPECT_EQ(model->Name(), "Heavy");
  EXPECT_EQ(model->Parent(), character->RightHandRoot());
  EXPECT_EQ(model->LocalPosition(), Engine::Vec3::Zero());
  EXPECT_EQ(character->LeftHandRoot()->ChildCount(), 1);
  // Every part of the model is on the character's layer, for the character's own camera.
  EXPECT_EQ(model->Layer(), character->Node()->Layer());
  EXPECT_EQ(model->Find("Stock/Muzzle")->Layer(), character->Node()->Layer());
}

TEST_F(WeaponTabTest, ACrossbowKeepsItsTemplatesRotationInTheHand) {
  Open();  // W6 in the right hand: the light crossbow, turned 90 degrees in its template
  const Engine::Quat expected = Engine::Quat::Euler(0, 90, 0);
  const Engine::Quat actual = tab->Character()->CrossbowInRightHand()->LocalRotation();
  EXPECT_NEAR(std::abs(actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w), 1.0f,
              1e-5f);
}

TEST_F(WeaponTabTest, ReopeningBuildsTheCardsOnceAndRestoresTheStoredHands) {
  Open();
  EmptyLeft();
  EmptyRight();
  Open();
  EXPECT_EQ(Panel().WeaponButtons().size(), static_cast<size_t>(WEAPON_COUNT));
  EXPECT_EQ(PlateWeapon(tab->LeftPlate()), "W3");
  EXPECT_EQ(PlateWeapon(tab->RightPlate()), "W6");
  EXPECT_EQ(ShownCards(), (Names{"W1"}));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Card(i).IsReadyToClick()) << i;
  EXPECT_EQ(tab->PlatesToChange(), 0);
}

}  // namespace
}  // namespace Corvane::Testing
