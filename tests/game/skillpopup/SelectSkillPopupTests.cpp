#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/core/SceneNode.h"
#include "game/config/SkillIcon.h"
#include "game/config/SkillTypeWeight.h"
#include "game/config/SkillsConfig.h"
#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/SkillFactory.h"
#include "game/ui/popups/SelectSkillPopup.h"
#include "game/ui/popups/SkillButtonView.h"
#include "support/TestWorld.h"

namespace {

using Corvane::Configuration::SkillsConfig;
using Corvane::Configuration::SkillTypeWeight;
using Corvane::UI::Components::SkillButtonView;
using Corvane::UI::Popups::SelectSkillPopup;
using namespace Corvane::Gameplay::Skills;

// A skill of any type, standing for the character's applied skills.
class OwnedSkill final : public BaseSkill {
 public:
  // Climbs to the wanted level by repeated LevelUp, so a level at or below the starting one
  // changes nothing.
  OwnedSkill(SkillType type, int level) : type_(type) {
    while (Level() < level) LevelUp();
  }
  SkillType Type() const override { return type_; }
  // The factory stops offering a skill at this level. The test with empty entries relies on that
  // when it owns most types at level 3.
  int MaxLevel() const override { return 3; }

 private:
  SkillType type_;
};

// The popup of tests/data/skillpopup/UI/Popups/SelectSkillPopup.json in a fresh world, over a
// character whose applied skills the test sets.
class SkillPopupTest : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override {
    // The asset root is global, so the old one is kept for TearDown; otherwise later tests would
    // load from this folder. The new root must be in place before OpenPopup, which loads by
    // relative path.
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Assets::SetRootDirectory(std::filesystem::path(CORVANE_TEST_DATA_DIR) / "skillpopup");
    OpenPopup();
  }
  void TearDown() override { Engine::Assets::SetRootDirectory(previousRoot_); }

  // A fresh popup, as every offer gets, with `chosen` listening to it.
  void OpenPopup() {
    Engine::SceneNode* node = Engine::Assets::Load<Engine::Template>("UI/Popups/SelectSkillPopup")->Instantiate();
    popup = node->GetComponent<SelectSkillPopup>();
    ASSERT_NE(popup, nullptr);
    // Button indexes this list without a bounds check, so the count is settled here.
    ASSERT_EQ(popup->SkillButtonViews().size(), 3u);
    popup->SelectedSkill.Subscribe([this](SkillType type) { chosen.push_back(type); });
  }

  static std::shared_ptr<const SkillsConfig> Weights(int weight) {
    std::vector<SkillTypeWeight> weights;
    for (SkillType type : ALL_SKILL_TYPES) weights.emplace_back(type, weight);
    return std::make_shared<const SkillsConfig>(std::move(weights), std::vector<std::shared_ptr<const BaseSkillInfo>>{});
  }
  SkillFactory Factory(int weight = 10) const {
    return SkillFactory(Weights(weight), [this]() -> const AppliedSkillList& { return applied; });
  }
  // A button that is gone fails the test (the handle throws) instead of being read from freed memory.
  SkillButtonView& Button(int i) const { return *popup->SkillButtonViews().at(static_cast<size_t>(i)); }
  void Press(int i) const { Button(i).GetButton()->OnClick.Raise(); }
  void AnimationEnds() { Frames(60); }

  // A handle: the popup destroys itself once closed, and a test must not reach it after that.
  Engine::Ref<SelectSkillPopup> popup;
  AppliedSkillList applied;
  std::vector<SkillType> chosen;

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(SkillPopupTest, ButtonsShowTheOffersInOfferOrder) {
  // A level-2 skill among the candidates, so some offers carry a level other than 1.
  applied.push_back(std::make_shared<OwnedSkill>(SkillType::DoubleShot, 2));

  for (uint64_t seed : {1u, 2u, 3u, 11u, 40u}) {
    SCOPED_TRACE(seed);
    Engine::Random::Global().Seed(seed);
    const std::vector<SkillOfferData> expected = Factory().GetRandomSkills(3);
    Engine::Random::Global().Seed(seed);
    OpenPopup();
    popup->Setup(Factory());
    for (int i = 0; i < 3; ++i) {
      const SkillButtonView& view = Button(i);
      EXPECT_EQ(view.OfferedSkill(), expected[i].type);
      EXPECT_EQ(view.NumLevel()->GetText(), "Lv " + std::to_string(expected[i].level));
      EXPECT_EQ(view.TypeName()->GetText(), SkillButtonView::DisplayName(expected[i].type));
      EXPECT_TRUE(view.Node()->ActiveSelf());
    }
  }
}

TEST_F(SkillPopupTest, LabelsAndIconsComeFromTheTypeAndTheIconsConfig) {
  // All weights 0: the candidates come in list order, the owned level-2 double shot last.
  applied = {std::make_shared<OwnedSkill>(SkillType::Dummy, 1), std::make_shared<OwnedSkill>(SkillType::DoubleShot, 2)};
  popup->Setup(Factory(0));  // IncreasedDamage, IncreasedBulletSpeed, Shield at level 1
  EXPECT_EQ(Button(0).TypeName()->GetText(), "IncreasedDamage");
  EXPECT_EQ(Button(1).TypeName()->GetText(), "IncreasedBulletSpeed");
  EXPECT_EQ(Button(2).TypeName()->GetText(), "Shield");
  EXPECT_EQ(Button(0).Icon()->Sprite().path, "UI/Skills/Damage");
  EXPECT_EQ(Button(1).Icon()->Sprite().path, "UI/Skills/BulletSpeed");
  EXPECT_EQ(Button(2).Icon()->Sprite().path, "UI/Skills/Shield");
  EXPECT_EQ(Button(0).NumLevel()->GetText(), "Lv 1");

  struct Case {
    SkillType type;
    const char* label;
  };
  const Case cases[] = {
      {SkillType::IncreasedDamage, "IncreasedDamage"}, {SkillType::IncreasedBulletSpeed, "IncreasedBulletSpeed"},
      {SkillType::Shield, "Shield"},                   {SkillType::DoubleShot, "DoubleShot"},
      {SkillType::HorizontalShot, "HorizontalShot"},   {SkillType::DiagonalShot, "DiagonalShot"},
      {SkillType::Dummy, "Dummy"},                     {static_cast<SkillType>(42), "42"},
  };
  for (const Case& c : cases) EXPECT_EQ(SkillButtonView::DisplayName(c.type), c.label) << c.label;

  // A type the icons config has no picture for keeps the template's picture.
  Button(0).Setup(SkillType::DiagonalShot, 2, nullptr);
  EXPECT_EQ(Button(0).Icon()->Sprite().path, "UI/Skills/Damage");
  EXPECT_EQ(Button(0).NumLevel()->GetText(), "Lv 2");
}

TEST_F(SkillPopupTest, ACardWithAnEntryShowsItsTitleTheEffectOfTheLevelItReachesAndItsIcon) {
  Corvane::Configuration::SkillIcon entry(SkillType::HorizontalShot, Engine::Sprite{"UI/Skills/Sideways"});
  entry.SetTexts("Side Shot", "Two more bolts, sideways", "Four more bolts, sideways", "Six more bolts, sideways");
  for (int level : {1, 2, 3}) {
    Button(0).ShowOffer(SkillType::HorizontalShot, level, &entry);
    EXPECT_EQ(Button(0).TypeName()->GetText(), "Side Shot");
    EXPECT_EQ(Button(0).Effect()->GetText(), entry.EffectOnLevel(level));
    EXPECT_EQ(Button(0).NumLevel()->GetText(), "Lv " + std::to_string(level));
    EXPECT_EQ(Button(0).Icon()->Sprite().path, "UI/Skills/Sideways");
  }
  EXPECT_EQ(Button(0).Effect()->GetText(), "Six more bolts, sideways");

  // An entry without words keeps the type's name as the title and shows no effect line.
  Corvane::Configuration::SkillIcon bare(SkillType::Shield, Engine::Sprite{"UI/Skills/Shield"});
  Button(0).ShowOffer(SkillType::Shield, 1, &bare);
  EXPECT_EQ(Button(0).TypeName()->GetText(), "Shield");
  EXPECT_EQ(Button(0).Effect()->GetText(), "");
  // A card template without an effect label just has none.
  EXPECT_EQ(Button(1).Effect(), nullptr);
  Button(1).ShowOffer(SkillType::HorizontalShot, 2, &entry);
  EXPECT_EQ(Button(1).TypeName()->GetText(), "Side Shot");
}

TEST_F(SkillPopupTest, EmptyEntriesHideTheirButtons) {
  // Every type owned, only the double shot below the top level: one candidate for three buttons.
  for (SkillType type : ALL_SKILL_TYPES)
    applied.push_back(std::make_shared<OwnedSkill>(type, type == SkillType::DoubleShot ? 2 : 3));
  popup->Setup(Factory());
  EXPECT_TRUE(Button(0).Node()->ActiveSelf());
  EXPECT_EQ(Button(0).OfferedSkill(), SkillType::DoubleShot);
  EXPECT_EQ(Button(0).NumLevel()->GetText(), "Lv 2");
  for (int i : {1, 2}) {
    EXPECT_FALSE(Button(i).Node()->ActiveSelf()) << i;
    Press(i);  // a hidden button's handler is detached
  }
  EXPECT_TRUE(chosen.empty());
  Press(0);
  EXPECT_EQ(chosen, std::vector<SkillType>{SkillType::DoubleShot});
}

TEST_F(SkillPopupTest, OneOfferYieldsOneChoiceThroughItsSubscriber) {
  popup->Setup(Factory());
  // The Ref turns false once the popup is destroyed, whereas the plain pointer could no longer be
  // used to ask.
  Engine::Ref<SelectSkillPopup> ref(popup);
  // The level run's part: take the choice, unsubscribe, close.
  popup->SelectedSkill.Clear();
  // This handler empties the event and closes the popup while the press is still being delivered,
  // so both have to work from inside a raise.
  popup->SelectedSkill.Subscribe([this](SkillType type) {
    chosen.push_back(type);
    popup->SelectedSkill.Clear();
    popup->Close();
  });
  Frames(2);
  Press(1);
  ASSERT_EQ(chosen, std::vector<SkillType>{Button(1).OfferedSkill()});
  // The popup counts as closed at once, although the object lives on until its animation ends. The
  // presses below fall into that gap.
  EXPECT_FALSE(popup->IsShowed());

  // Presses during the closing animation reach nobody.
  Press(0);
  Press(1);
  EXPECT_EQ(chosen.size(), 1u);
  AnimationEnds();
  EXPECT_FALSE(ref);
}

TEST_F(SkillPopupTest, ClosingWithoutAPressReportsNoChoice) {
  struct Case {
    const char* how;
    Engine::Button* (SelectSkillPopup::*button)() const;
  };
  const Case cases[] = {{"close button", &SelectSkillPopup::CloseButton},
                        {"close area", &SelectSkillPopup::CloseAreaButton}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    OpenPopup();
    popup->Setup(Factory());
    Engine::Ref<SelectSkillPopup> ref(popup);
    Frames(2);  // opening
    ((*popup).*c.button)()->OnClick.Raise();
    EXPECT_FALSE(popup->IsShowed());
    EXPECT_TRUE(chosen.empty());
    AnimationEnds();
    EXPECT_FALSE(ref);
  }
}

}  // namespace
