// The final screen's three states and its two buttons, built from its shipped template, and the
// progress bar's label and fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Random.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/WeaponConfigDTO.h"
#include "game/config/WeaponVisualConfig.h"
#include "game/config/WeaponsConfig.h"
#include "game/gameplay/weapons/WeaponsAdder.h"
#include "game/ui/screens/FinalScreen.h"
#include "game/ui/screens/ProgressBarView.h"

namespace Corvane::Testing {
namespace {

using Configuration::WeaponConfigDTO;
using Configuration::WeaponsAdder;
using Configuration::WeaponsConfig;
using Configuration::WeaponVisualConfig;
using UI::FinalScreen;
using UI::Components::ProgressBarView;

// Owning CATALOGUE_SIZE - 1 weapons leaves exactly one to claim and owning CATALOGUE_SIZE leaves
// none, so the state table and the last-weapon test both follow this number.
constexpr int CATALOGUE_SIZE = 8;

// The index ties a weapon's name to its picture: weapon 3 is "Crossbow3" with "UI/Test/Icon3". As
// no two weapons share a picture, an icon path is enough to tell which one is on screen.
std::string WeaponName(int i) { return "Crossbow" + std::to_string(i); }
std::string IconOf(int i) { return "UI/Test/Icon" + std::to_string(i); }

std::shared_ptr<const WeaponsConfig> Catalogue() {
  std::vector<WeaponConfigDTO> weapons;
  for (int i = 0; i < CATALOGUE_SIZE; ++i) {
    WeaponVisualConfig view(1, 100, 1, 0, Engine::Rgba::White(), Engine::Sprite(IconOf(i)));
    weapons.emplace_back(WeaponName(i), nullptr, 0.0f, 0, 0.0f, view);
  }
  return std::make_shared<const WeaponsConfig>(std::move(weapons));
}

class FinalScreenTest : public ScreenTest {
 protected:
  // The base set-up must come first, because it creates the record holder and points the asset
  // root at the shipped templates that Instantiate loads. Config and adder are later given the
  // same catalogue object, so a picked weapon can be looked up again by name.
  void SetUp() override {
    ScreenTest::SetUp();
    config->SetWeaponsConfig(Engine::AssetRef<WeaponsConfig>(catalogue));
    adder = world.CreateNode("WeaponsAdder")->AddComponent<WeaponsAdder>();
    screen = Instantiate<FinalScreen>("UI/Screens/FinalScreen");
    ASSERT_NE(screen, nullptr);
  }

  // The player owns the first `owned` catalogue weapons and has `progress` towards the next.
  void GivePlayer(int owned, float progress) {
    // Starting from a new record drops the weapons of an earlier case, which matters to the tests
    // that call this in a loop. The adder is set up last, once the record is complete.
    meta->player = Model::Player();
    for (int i = 0; i < owned; ++i) meta->player.WeaponsNameList.push_back(WeaponName(i));
    meta->player.SetWeaponProgress(progress);
    adder->Setup(meta, catalogue);
  }
  // Call GivePlayer first: the screen is handed the record and the adder as they stand. Both
  // callbacks write to the log that the fake controller also uses, so one list shows the order of
  // calls across all three.
  void ShowScreen(bool isCompleted) {
    screen->Setup(
        meta, [this](bool isNewWeaponAdded) { log.push_back(std::string("GoToMenuShop ") + (isNewWeaponAdded ? "true" : "false")); },
        isCompleted,
        [this] {
          // Logged before the adder runs, so the entry marks when the screen asked for the weapon.
          // The grant itself happens in this callback, through the adder.
          log.push_back("AddNewWeapon");
          adder->AddNewWeapon();
        },
        config, adder);
  }

  // A null node counts as hidden, so expecting true also proves that the template has the node.
  static bool Shown(const Engine::SceneNode* node) { return node != nullptr && node->ActiveSelf(); }
  bool ContinueShown() const { return Shown(screen->ContinueButton()->Node()); }

  std::shared_ptr<const WeaponsConfig> catalogue = Catalogue();
  WeaponsAdder* adder = nullptr;
  FinalScreen* screen = nullptr;
};

TEST_F(FinalScreenTest, ProgressAndOwnedWeaponsChooseTheState) {
  struct Case {
    const char* name;
    int owned;
    float progress;
    bool progressPanel;
    bool claimPanel;
  };
  // Owned count and progress are varied separately. With 2 owned, 60 shows the progress panel and
  // 100 already counts as full; with all 8 owned neither panel shows, whether progress is 40 or
  // 150.
  const Case cases[] = {
      {"progressing", 2, 60.0f, true, false},
      {"exactly full", 2, 100.0f, false, true},
      {"past full", 3, 130.0f, false, true},
      {"one weapon left", CATALOGUE_SIZE - 1, 100.0f, false, true},
      {"all owned, not full", CATALOGUE_SIZE, 40.0f, false, false},
      {"all owned, full", CATALOGUE_SIZE, 150.0f, false, false},
  };
  for (const Case& c : cases) {
    // Winning or losing must not influence the panels, so each row runs with both. One screen
    // instance goes through all twelve set-ups, which means each Setup has to undo what the one
    // before it showed.
    for (bool won : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (won ? ", won" : ", lost"));
      GivePlayer(c.owned, c.progress);
      ShowScreen(won);
      EXPECT_EQ(Shown(screen->WinState()), won);
      EXPECT_EQ(Shown(screen->LoseState()), !won);
      EXPECT_EQ(Shown(screen->ProgressingWeaponPlate()), c.progressPanel);
      EXPECT_EQ(Shown(screen->ClaimingWeaponPlate()), c.claimPanel);
      // Continue gives way only to the claim panel. A player who owns everything has nothing to
      // claim and still needs this button to leave.
      EXPECT_EQ(ContinueShown(), !c.claimPanel);
      // The fill is capped at a full bar: 60 gives 0.6, while 130 gives 1 rather than 1.3. It
      // follows the progress even when all weapons are owned, so 40 still gives 0.4.
      EXPECT_FLOAT_EQ(screen->ProgressBar()->MaskingImage()->FillAmount(), std::min(c.progress / 100.0f, 1.0f));
      EXPECT_EQ(screen->ProgressBar()->MaxValue(), 100);

      const WeaponConfigDTO* picked = adder->PickedWeapon();
      if (c.claimPanel) {
        // Fatal, because the lines below dereference the pick.
        ASSERT_NE(picked, nullptr);
        // A weapon the player does not own yet, shown in opaque white.
        EXPECT_EQ(std::count(meta->player.WeaponsNameList.begin(), meta->player.WeaponsNameList.end(), picked->WeaponName()), 0);
        EXPECT_EQ(screen->OpenedCrossbowImage()->Sprite().path, picked->View().Icon().path);
        EXPECT_EQ(screen->OpenedCrossbowImage()->Color(), Engine::Rgba::White());
      } else {
        EXPECT_EQ(picked, nullptr);  // nothing drawn when nothing can be claimed
      }
    }
  }
  // The arrow field behind is built from the configuration's speed and gap.
  EXPECT_TRUE(screen->ArrowGround()->IsArrowsAdd());
  EXPECT_EQ(screen->ArrowSpeed(), config->ArrowSpeed());
  EXPECT_EQ(screen->DistanceBetweenArrowColumns(), config->DistanceBetweenArrowColumns());
}

TEST_F(FinalScreenTest, WithOneWeaponLeftThatWeaponIsOffered) {
  // Weapons 0 to 6 are owned, so index 7 is the sole candidate and the result does not depend on
  // the random seed.
  GivePlayer(CATALOGUE_SIZE - 1, 100.0f);
  ShowScreen(true);
  EXPECT_EQ(screen->OpenedCrossbowImage()->Sprite().path, IconOf(CATALOGUE_SIZE - 1));
}

TEST_F(FinalScreenTest, ContinueGoesBackToTheMenu) {
  GivePlayer(2, 60.0f);
  ShowScreen(false);
  screen->ContinueButton()->OnClick.Raise();
  // This entry comes from the fake controller. The shop callback would have added a "GoToMenuShop"
  // line, so the exact match also proves that it did not run.
  EXPECT_EQ(log, (CallLog{"GoToMenu"}));
  EXPECT_EQ(meta->player.WeaponsNameList.size(), 2u);
}

TEST_F(FinalScreenTest, ClaimGrantsTheShownWeaponThenOpensTheWeaponTabWithTheNewMark) {
  for (uint64_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    // Seeded ahead of both set-up calls, so the pick can be repeated for a given seed wherever in
    // the set-up it is drawn.
    Engine::Random::Global().Seed(seed);
    log.clear();
    GivePlayer(3, 130.0f);
    ShowScreen(true);
    // Copied before the click, because the click changes the record and the check below needs the
    // picture the player was looking at.
    const std::string shownIcon = screen->OpenedCrossbowImage()->Sprite().path;

    screen->ClaimButton()->OnClick.Raise();
    EXPECT_EQ(log, (CallLog{"AddNewWeapon", "GoToMenuShop true"}));
    ASSERT_EQ(meta->player.WeaponsNameList.size(), 4u);
    // The new weapon is appended, so the last name is the granted one; its catalogue picture must
    // be the one that was on screen.
    EXPECT_EQ(catalogue->GetWeaponDataByName(meta->player.WeaponsNameList.back()).View().Icon().path, shownIcon);
    // The surplus is not carried over: 130 drops to 0, not to 30.
    EXPECT_EQ(meta->player.WeaponProgress(), 0.0f);
  }
}

TEST_F(FinalScreenTest, ClaimRemovesTheCrossbowDecorationOnce) {
  Engine::SceneNode* decoration = screen->Crossbow();
  ASSERT_NE(decoration, nullptr);
  GivePlayer(2, 100.0f);
  ShowScreen(true);
  screen->ClaimButton()->OnClick.Raise();
  // A frame runs before the check, leaving room for a removal that completes with the frame rather
  // than inside the click.
  Frames(1);
  EXPECT_EQ(screen->Crossbow(), nullptr);

  // Claiming again later (another full bar) with the decoration gone still works.
  log.clear();
  GivePlayer(3, 100.0f);
  ShowScreen(true);
  screen->ClaimButton()->OnClick.Raise();
  EXPECT_EQ(log, (CallLog{"AddNewWeapon", "GoToMenuShop true"}));
}

// --- the progress bar -------------------------------------------------------------------------

class ProgressBarViewTest : public WorldTest {
 protected:
  // The bar is put together by hand, with no template. Fill and label have to be attached before
  // Setup, which writes to both.
  void SetUp() override {
    Engine::SceneNode* node = world.CreateNode("Bar");
    bar = node->AddComponent<ProgressBarView>();
    Engine::SceneNode* fill = world.CreateNode("Fill", node);
    Engine::SceneNode* label = world.CreateNode("Label", node);
    bar->SetMaskingImage(fill->AddComponent<Engine::Image>());
    bar->SetText(label->AddComponent<Engine::Text>());
  }
  ProgressBarView* bar = nullptr;
};

TEST_F(ProgressBarViewTest, LabelIsTheFormatOfValueAndMaximumAndTheFillIsTheirRatio) {
  struct Case {
    const char* format;
    float value;
    int max;
    const char* text;
    float fill;
  };
  // The label takes the raw value and the fill is limited to 0..1. So 12.5 of 50 gives 0.25, while
  // -20 of 100 would be -0.2 and becomes 0 although the label still reads -20.
  const Case cases[] = {
      {"{0:F0}%", 60.0f, 100, "60%", 0.6f},
      {"{0:F1} / {1}", 12.5f, 50, "12.5 / 50", 0.25f},
      {"{0}/{1}", 0.0f, 100, "0/100", 0.0f},
      {"{0:F0}%", 130.0f, 100, "130%", 1.0f},  // past the maximum: a full bar, the real value
      {"{0:F0}", -20.0f, 100, "-20", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The format goes in before Setup, which builds the label from it.
    bar->SetStringFormat(c.format);
    bar->Setup(c.value, c.max);
    EXPECT_EQ(bar->GetText()->GetText(), c.text);
    EXPECT_FLOAT_EQ(bar->MaskingImage()->FillAmount(), c.fill);
    EXPECT_EQ(bar->MaxValue(), c.max);
  }
}

TEST_F(FinalScreenTest, ShippedBarPrintsThePercentage) {
  // No format is set here, so the text depends on the one the shipped template carries: 60 of 100
  // has to read "60%".
  GivePlayer(2, 60.0f);
  ShowScreen(true);
  EXPECT_EQ(screen->ProgressBar()->GetText()->PlainText(), "60%");
}

}  // namespace
}  // namespace Corvane::Testing
