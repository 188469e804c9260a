#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/ui/UiRect.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/ArrowColumn.h"
#include "game/ui/menu/LevelArea.h"
#include "game/ui/menu/SettingPopup.h"
#include "game/ui/weapontab/WeaponPlate.h"
#include "game/ui/weapontab/WeaponTab.h"

namespace Corvane::UI::Testing {
namespace {

using Components::ArrowColumn;
using Components::LevelArea;
using Components::MainMenuTab;
using Popups::SettingPopup;

// Only active direct children that carry an ArrowColumn count, so an inactive node or a child of
// another kind leaves the number as it is.
int ColumnCount(const Components::ArrowGround* ground) {
  int count = 0;
  Engine::SceneNode* node = ground->Node();
  for (int i = 0; i < node->ChildCount(); ++i)
    if (node->GetChild(i)->ActiveSelf() && node->GetChild(i)->GetComponent<ArrowColumn>() != nullptr) ++count;
  return count;
}

// --- main tab ------------------------------------------------------------------------------

TEST_F(MenuTest, MainTabOffersTheLevelAfterTheWonOnesUpToTheLast) {
  MenuScreen* screen = ShowMenu();
  MainMenuTab* tab = MainTab(screen);
  ASSERT_NE(tab, nullptr);
  LevelArea* area = tab->GetLevelArea();
  ASSERT_EQ(area->LevelIcons().size(), 10u);
  const Engine::Rgba untouched = area->LevelIcons()[9]->Color();
  ASSERT_NE(untouched, area->PassedLevelColor());
  ASSERT_NE(untouched, area->SelectedLevelColor());

  struct Case {
    std::vector<float> cps;
    int completed;
    int offered;
    const char* cpLabel;
  };
  const Case cases[] = {
      {{150.0f, 12.5f, 300.0f}, 0, 1, " 150"},  // a new player
      {{150.0f, 12.5f, 300.0f}, 1, 2, " 12.5"},
      {{150.0f, 12.5f, 300.0f}, 2, 3, " 300"},
      {{150.0f, 12.5f, 300.0f}, 3, 3, " 300"},  // every level won: the last one again
      {{150.0f, 12.5f, 300.0f}, 7, 3, " 300"},
      {{0.25f}, 0, 1, " 0.25"},
      {{0.25f}, 1, 1, " 0.25"},
      {{150000.0f, 2.5e6f}, 1, 2, " 2500000"},  // large values in whole digits
      {{150.0f, 12.5f, 300.0f}, -3, 1, " 150"},  // a damaged count below zero: the first level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cps.size() << " levels, " << c.completed << " won");
    const int levels = static_cast<int>(c.cps.size());
    const bool allWon = c.completed >= levels;
    tab->Setup(c.completed, *LevelsWithCp(c.cps), [](int) {}, config);
    EXPECT_EQ(tab->CurrentLevelNumber(), c.offered);
    EXPECT_EQ(tab->AllLevelsCleared(), allWon);
    EXPECT_EQ(tab->RecommendetCpText()->GetText(), c.cpLabel);
    // Past the last level the menu says so instead of offering "LEVEL 3" once more.
    EXPECT_EQ(tab->LevelTitleText()->GetText(), allWon ? "ALL CLEARED!" : "LEVEL " + std::to_string(c.offered));
    EXPECT_EQ(area->LevelNumber(), c.offered);
    EXPECT_EQ(area->LevelNumberText()->GetText(),
              allWon ? "MORE LEVELS SOON" : "AREA " + std::to_string(c.offered) + "/" + std::to_string(levels));
    // One dot per level of the game, the passed ones, the offered one, none beyond.
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(area->LevelIcons()[i]->Node()->ActiveSelf(), i < levels);
      if (i >= levels) continue;
      const bool passed = i + 1 < c.offered || allWon;
      EXPECT_EQ(area->LevelIcons()[i]->Color(), passed ? area->PassedLevelColor()
                                                : i + 1 == c.offered ? area->SelectedLevelColor()
                                                                     : untouched);
    }
  }
  // The dots of a short game are centred on the row.
  tab->Setup(0, *LevelsWithCp({1, 2, 3}), [](int) {}, config);
  const float left = area->LevelIcons()[0]->Node()->GetComponent<Engine::UiRect>()->AnchorOffset().x;
  const float right = area->LevelIcons()[2]->Node()->GetComponent<Engine::UiRect>()->AnchorOffset().x;
  EXPECT_NEAR(left, -right, 1e-3f);
  EXPECT_LT(left, 0.0f);
}

TEST_F(MenuTest, EachLevelsCardShowsItsOwnArea) {
  MainMenuTab* tab = MainTab(ShowMenu());
  const auto& cards = tab->LevelCards();
  ASSERT_EQ(cards.size(), 5u);  // the shipped menu, one card per shipped level
  const auto levels = LevelsWithCp(std::vector<float>(cards.size(), 100.0f));
  std::vector<std::string> pictures;
  for (int completed = 0; completed < static_cast<int>(cards.size()); ++completed) {
    tab->Setup(completed, *levels, [](int) {}, config);
    EXPECT_EQ(tab->LevelPicture()->Sprite().path, cards[static_cast<size_t>(completed)].picture.path);
    EXPECT_EQ(tab->LevelName()->GetText(), cards[static_cast<size_t>(completed)].name);
    pictures.push_back(tab->LevelPicture()->Sprite().path);
  }
  // No two neighbouring levels share a picture.
  for (size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[i - 1]) << i;
}

TEST_F(MenuTest, AGameOfMoreLevelsThanDotsShowsOnlyTheLabel) {
  MainMenuTab* tab = MainTab(ShowMenu());
  LevelArea* area = tab->GetLevelArea();
  const auto twelveLevels = LevelsWithCp(std::vector<float>(12, 40.0f));

  // Twelve levels do not fit ten dots: the row goes, the label stays.
  tab->Setup(10, *twelveLevels, [](int) {}, config);  // level 11
  EXPECT_EQ(area->LevelNumberText()->GetText(), "AREA 11/12");
  for (const auto& icon : area->LevelIcons()) EXPECT_FALSE(icon->Node()->ActiveSelf());

  // Ten levels fill the row: level 10 selected after nine passed.
  const auto tenLevels = LevelsWithCp(std::vector<float>(10, 40.0f));
  tab->Setup(9, *tenLevels, [](int) {}, config);
  for (const auto& icon : area->LevelIcons()) EXPECT_TRUE(icon->Node()->ActiveSelf());
  EXPECT_EQ(area->LevelIcons()[8]->Color(), area->PassedLevelColor());
  EXPECT_EQ(area->LevelIcons()[9]->Color(), area->SelectedLevelColor());
}

TEST_F(MenuTest, StartButtonStartsTheOfferedLevelThroughTheController) {
  // Set before ShowMenu, whose Setup derives the offer from it: one win of three levels offers
  // level 2, the number StartGame must receive.
  meta->player.CompletedLevels = 1;
  MenuScreen* screen = ShowMenu();
  MainMenuTab* tab = MainTab(screen);
  Frames(2);

  // A real tap on the button: nothing of the layout (the arrow field, the panels) is in the way.
  script.Tap(CentreOf(tab->StartButton()));
  // The tap is only scripted above; it is these frames that carry it to the button.
  Frames(3);
  EXPECT_EQ(meta->startedLevels, std::vector<int>{2});

  // A hidden menu's button is silent.
  controller->HideCurrentScreen();
  // The click event is raised directly, so the unchanged list shows that the handler itself stays
  // quiet and not merely that a tap found nothing to hit.
  Press(tab->StartButton());
  EXPECT_EQ(meta->startedLevels, std::vector<int>{2});
}

TEST_F(MenuTest, LocationButtonsToggleThePanelsAndTheChoiceSurvivesAReturn) {
  MainMenuTab* tab = MainTab(ShowMenu());
  Engine::SceneNode* mainPanel = tab->MainLocation();
  Engine::SceneNode* dummyPanel = tab->DummyLocation();
  ASSERT_TRUE(mainPanel->ActiveSelf());
  ASSERT_FALSE(dummyPanel->ActiveSelf());

  // Each button leaves the location it is named after: this one hides the main panel and shows the
  // dummy panel, and DummyLocationButton does the reverse.
  Press(tab->MainLocationButton());
  EXPECT_FALSE(mainPanel->ActiveSelf());
  EXPECT_TRUE(dummyPanel->ActiveSelf());

  ShowMenu();  // back from a level: the dummy panel stays
  EXPECT_TRUE(dummyPanel->ActiveSelf());

  Press(tab->DummyLocationButton());
  EXPECT_TRUE(mainPanel->ActiveSelf());
  EXPECT_FALSE(dummyPanel->ActiveSelf());
}

// --- settings popup ------------------------------------------------------------------------

TEST_F(MenuTest, SettingsOpensAPopupWhoseButtonsOpenTheConfiguredLinks) {
  MainMenuTab* tab = MainTab(ShowMenu());
  Press(tab->SettingButton());
  ASSERT_EQ(controller->CurrentPopups().size(), 1u);
  auto* popup = dynamic_cast<SettingPopup*>(controller->CurrentPopups()[0].Get());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShowed());

  Press(popup->TermsButton());
  Press(popup->PrivacyButton());
  EXPECT_EQ(opener.opened, (std::vector<std::string>{TERMS, PRIVACY}));

  // Closed once it has begun to open, it plays its closing animation and goes.
  Engine::Ref<SettingPopup> ref(popup);
  Frames(2);
  Press(popup->CloseButton());
  // The popup stops counting as shown at the press, while its object lives on until the closing
  // animation has run.
  EXPECT_FALSE(popup->IsShowed());
  Frames(60);
  // The Ref turns false once the popup is destroyed. The raw popup pointer is not cleared with it,
  // so nothing may use it after these frames.
  EXPECT_FALSE(ref);
}

TEST_F(MenuTest, OnlyWebAddressesLeaveTheGame) {
  struct Case {
    std::string link;
    bool opened;
  };
  // A link opens only with an http or https scheme, in upper or lower case, and with something
  // after the "://".
  const Case cases[] = {
      {"https://corvane.test/terms?lang=en", true},
      {"HTTP://corvane.test/privacy", true},
      {"", false},  // a configuration without the link
      {"ftp://corvane.test/terms", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"corvane.test/terms", false},
      {"https://", false},
  };
  MainMenuTab* tab = MainTab(ShowMenu());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    opener.opened.clear();
    Engine::CapturingLogSink log;
    // The link is changed before both Setup and the opening of the popup, so whichever of them
    // reads it gets this case's value.
    config.SetTermsLink(c.link);
    tab->Setup(0, config.Levels(), [](int) {}, config);
    Press(tab->SettingButton());
    // No frames run between rounds, so popups closed earlier may still be playing their closing
    // animation; the newest one is at the back.
    auto* popup = static_cast<SettingPopup*>(controller->CurrentPopups().back().Get());
    Press(popup->TermsButton());
    EXPECT_EQ(opener.opened, c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    // The sink lives for one round, so the count starts from zero each time: a refused link must
    // leave exactly one warning, an opened one none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.opened ? 0 : 1);
    popup->Close();
  }
}

// --- screen --------------------------------------------------------------------------------

TEST_F(MenuTest, EveryReturnSetsTheMainTabUpAfreshOverOneArrowField) {
  MenuScreen* screen = ShowMenu();
  Components::ArrowGround* ground = screen->GetArrowGround();
  ASSERT_NE(ground, nullptr);
  const int columns = ColumnCount(ground);
  EXPECT_GT(columns, 1);
  EXPECT_EQ(screen->ArrowSpeed(), 3.0f);
  EXPECT_EQ(screen->CurrentTab(), MainTab(screen));

  meta->player.CompletedLevels = 2;
  // Both values change before the return, but only one may take effect. Two wins move the offer to
  // level 3, while the columns already built keep speed 3 and their number.
  config.SetArrowSpeed(7.0f);
  EXPECT_EQ(ShowMenu(), screen);
  EXPECT_EQ(ColumnCount(ground), columns);
  EXPECT_EQ(ground->LastArrowColumn()->ArrowSpeed(), 3.0f);
  EXPECT_EQ(MainTab(screen)->CurrentLevelNumber(), 3);
  EXPECT_TRUE(MainTab(screen)->Node()->ActiveSelf());
}

TEST_F(MenuTest, ShippedArrowFieldKeepsEveryColumnMovingAndWrapping) {
  MenuScreen* screen = ShowMenu();
  const Engine::SceneNode* field = screen->GetArrowGround()->Node();
  std::vector<ArrowColumn*> columns;
  for (int i = 0; i < field->ChildCount(); ++i)
    if (field->GetChild(i)->ActiveSelf())
      if (auto* column = field->GetChild(i)->GetComponent<ArrowColumn>()) columns.push_back(column);
  ASSERT_FALSE(columns.empty());

  // Long enough for every column to cross the whole field at 3 units a frame: a column that
  // reached the corner before its bound would stand still from then on.
  const float travel = columns[0]->FinalPositionX() - columns[0]->FirstPosition().x;
  // A full crossing takes travel / 3 frames, so a travel of 1530 would give 510 + 10 = 520. The
  // division rounds down and the spare frames cover the rest. They add only 30 units, so a column
  // that starts further than that from its bound wraps once and not twice.
  const int frames = static_cast<int>(travel / 3.0f) + 10;
  std::vector<int> wraps(columns.size(), 0);
  std::vector<float> last(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) last[i] = columns[i]->Node()->LocalPosition().x;
  for (int f = 0; f < frames; ++f) {
    Frames(1);
    for (size_t i = 0; i < columns.size(); ++i) {
      const float x = columns[i]->Node()->LocalPosition().x;
      // A smaller x can only mean a restart at the left end, so that frame counts as a wrap and
      // its jump is not measured. In every other frame the column must advance by 3; one that
      // stands still gives a difference of 0 and fails.
      if (x < last[i]) ++wraps[i];
      else EXPECT_NEAR(x - last[i], 3.0f, 0.01f) << "column " << i << " frame " << f;
      last[i] = x;
    }
  }
  for (size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(wraps[i], 1) << "column " << i;
}

TEST_F(MenuTest, BottomBarSwitchesTabsSettingUpOnlyTheWeaponTab) {
  // Eight weapons, three owned, the last of them just claimed if anyone says so.
  std::vector<Configuration::WeaponConfigDTO> weapons;
  for (int i = 0; i < 8; ++i)
    weapons.emplace_back("W" + std::to_string(i), nullptr, 0.1f, 1, 1.0f,
                         Configuration::WeaponVisualConfig(1, 100 + 10 * i, 1, 0, Engine::Rgba::White(), Engine::Sprite()));
  config.SetWeaponsConfig(Engine::AssetRef<Configuration::WeaponsConfig>(
      std::make_shared<const Configuration::WeaponsConfig>(std::move(weapons))));
  meta->player.WeaponsNameList = {"W3", "W6", "W0"};
  meta->player.SetWeaponNameLeftHand("W3");
  meta->player.SetWeaponNameRightHand("W6");

  MenuScreen* screen = controller->ShowScreen<MenuScreen>();
  EXPECT_THROW(screen->OpenWeaponTab(false), Engine::InvalidOperationError);  // not set up yet
  screen->Setup(*meta, config);
  MainMenuTab* mainTab = MainTab(screen);
  Components::BottomBar* bar = screen->GetBottomBar();
  auto* weaponTab = screen->Node()->GetComponentInChildren<Components::WeaponTab>(true);
  ASSERT_NE(weaponTab, nullptr);
  ASSERT_FALSE(weaponTab->Node()->ActiveSelf());

  struct Step {
    const char* what;
    std::function<void()> act;
    bool weaponTabShown;
    bool newMark;
  };
  const Step steps[] = {
      {"weapon button", [&] { Press(bar->WeaponTabButton()); }, true, false},
      {"main button", [&] { Press(bar->MainMenuTabButton()); }, false, false},
      {"back from a claim", [&] { screen->OpenWeaponTab(true); }, true, true},
      {"weapon button again", [&] { Press(bar->WeaponTabButton()); }, true, false},
  };
  meta->player.CompletedLevels = 2;  // only a main-tab Setup would show it
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(weaponTab->Node()->ActiveSelf(), step.weaponTabShown);
    EXPECT_EQ(mainTab->Node()->ActiveSelf(), !step.weaponTabShown);
    EXPECT_EQ(screen->CurrentTab(), step.weaponTabShown ? static_cast<Common::BaseTab*>(weaponTab) : mainTab);
    EXPECT_EQ(mainTab->CurrentLevelNumber(), 1);
    // The bar marks the open tab: its button keeps its colour, the other one is dimmed.
    EXPECT_EQ(bar->IsWeaponTabMarked(), step.weaponTabShown);
    const Engine::Rgba weaponColor = bar->WeaponTabButton()->Node()->GetComponent<Engine::Image>()->Color();
    const Engine::Rgba mainColor = bar->MainMenuTabButton()->Node()->GetComponent<Engine::Image>()->Color();
    EXPECT_EQ(weaponColor == bar->IdleColor(), !step.weaponTabShown);
    EXPECT_EQ(mainColor == bar->IdleColor(), step.weaponTabShown);
    if (step.weaponTabShown) {
      const Buttons::WeaponButton* claimedCard = weaponTab->GetWeaponPanel()->WeaponButtons()[2].Get();
      EXPECT_TRUE(claimedCard->Node()->ActiveSelf());
      EXPECT_EQ(claimedCard->NewWeaponState()->Node()->ActiveSelf(), step.newMark);
    }
  }

  // The main tab's START is silent behind the weapon tab.
  Press(mainTab->StartButton());
  EXPECT_TRUE(meta->startedLevels.empty());
  // Coming back from a level shows the main tab again, set up afresh.
  ShowMenu();
  EXPECT_FALSE(weaponTab->Node()->ActiveSelf());
  EXPECT_FALSE(bar->IsWeaponTabMarked());
  EXPECT_EQ(mainTab->CurrentLevelNumber(), 3);
}

TEST_F(MenuTest, TheTrayShowsTheWeaponsToWinAndHandsLeftEmptyGetTheirStoredWeaponsBack) {
  // Eight weapons; a new player's two, both in the hands.
  std::vector<Configuration::WeaponConfigDTO> weapons;
  for (int i = 0; i < 8; ++i)
    weapons.emplace_back("W" + std::to_string(i), nullptr, 0.1f, 1, 1.0f,
                         Configuration::WeaponVisualConfig(1, 100 + 10 * i, 1, 0, Engine::Rgba::White(), Engine::Sprite()));
  config.SetWeaponsConfig(Engine::AssetRef<Configuration::WeaponsConfig>(
      std::make_shared<const Configuration::WeaponsConfig>(std::move(weapons))));
  meta->player.WeaponsNameList = {"W3", "W6"};
  meta->player.SetWeaponNameLeftHand("W3");
  meta->player.SetWeaponNameRightHand("W6");

  MenuScreen* screen = ShowMenu();
  Components::BottomBar* bar = screen->GetBottomBar();
  Press(bar->WeaponTabButton());
  auto* weaponTab = dynamic_cast<Components::WeaponTab*>(screen->CurrentTab());
  ASSERT_NE(weaponTab, nullptr);
  // Nothing owned is left for the tray, but the six weapons still to win show there, locked.
  int locked = 0, owned = 0;
  for (const auto& card : weaponTab->GetWeaponPanel()->WeaponButtons()) {
    if (!card->Node()->ActiveSelf()) continue;
    (card->IsActive() ? owned : locked) += 1;
  }
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(locked, 6);

  // Both hands emptied, then HOME: the plates take the stored weapons again, and START plays
  // with the very crossbows the tab shows.
  weaponTab->ChooseLeftWeaponPlate();
  weaponTab->ChooseRightWeaponPlate();
  ASSERT_FALSE(weaponTab->LeftPlate()->IsFilled());
  ASSERT_FALSE(weaponTab->RightPlate()->IsFilled());
  Press(bar->MainMenuTabButton());
  EXPECT_TRUE(weaponTab->LeftPlate()->IsFilled());
  EXPECT_TRUE(weaponTab->RightPlate()->IsFilled());
  EXPECT_EQ(weaponTab->LeftPlate()->WeaponButton()->WeaponConfig()->WeaponName(), meta->player.WeaponNameLeftHand());
  EXPECT_EQ(weaponTab->RightPlate()->WeaponButton()->WeaponConfig()->WeaponName(), meta->player.WeaponNameRightHand());
  EXPECT_EQ(meta->player.WeaponNameLeftHand(), "W3");
  EXPECT_EQ(meta->player.WeaponNameRightHand(), "W6");
  EXPECT_EQ(weaponTab->PlatesToChange(), 0);
  Press(MainTab(screen)->StartButton());
  EXPECT_EQ(meta->startedLevels, std::vector<int>{1});
}

}  // namespace
}  // namespace Corvane::UI::Testing
