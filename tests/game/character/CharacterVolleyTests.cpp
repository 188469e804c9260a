// The shot-pattern skills change the volley of both hands: the bolts of one shot are counted and
// measured (where they leave, which way they fly, what they deal and how fast they go) before
// and after each pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "CharacterTestSupport.h"
#include "game/gameplay/skills/SkillDiagonalShot.h"
#include "game/gameplay/skills/SkillDoubleShot.h"
#include "game/gameplay/skills/SkillHorizontalShot.h"
#include "game/gameplay/skills/SkillIncreasedDamage.h"
#include "game/gameplay/skills/SkillIncreasedFireRate.h"

namespace Corvane::Testing {
namespace {

using namespace Gameplay::Skills;
using Gameplay::Characters::Character;
using Gameplay::Components::Launchers::DynamicShootController;

constexpr float SPACING = 0.5f;

// One bolt of a shot, measured from the hand's muzzle in the hand's frame (x right, z ahead).
struct Bolt {
  float across;  // from the muzzle, to the right
  float ahead;   // from the muzzle, forward
  float angle;   // of its flight from forward, degrees, positive to the right
  float damage;
};

std::shared_ptr<BaseSkill> Double() {
  auto info = std::make_shared<SkillDoubleShotInfo>();
  info->SetSpacing(SPACING);
  return std::make_shared<SkillDoubleShot>(info);
}
std::shared_ptr<BaseSkill> Sideways() {
  auto info = std::make_shared<SkillHorizontalShotInfo>();
  info->SetSpacing(SPACING);
  return std::make_shared<SkillHorizontalShot>(info);
}
std::shared_ptr<BaseSkill> Diagonal() {
  auto info = std::make_shared<SkillDiagonalShotInfo>();
  info->SetSpacing(SPACING);
  return std::make_shared<SkillDiagonalShot>(info);
}

class CharacterVolleyTest : public CharacterTest {
 protected:
  // The bolts of the hand's next shot, in the frame they leave (before the flight moves them),
  // sorted by angle, then across, then ahead.
  std::vector<Bolt> NextShot(Character& character, DynamicShootController& hand) {
    auto* launcher = hand.Launcher();
    const int before = launcher->ActiveBulletCount();
    // A burst's recharge is a few seconds long.
    for (int frame = 0; frame < 120 * 10 && launcher->ActiveBulletCount() == before; ++frame) Frames(1);
    const Engine::Vec3 muzzle = launcher->LaunchPivot()->Position();
    std::vector<Bolt> bolts;
    const auto& active = launcher->ActiveBullets();
    for (size_t i = static_cast<size_t>(before); i < active.size(); ++i) {
      const Gameplay::Shooting::Bullets::Bullet* bullet = active[i].Get();
      const Engine::Vec3 d = bullet->Node()->Forward();
      const Engine::Vec3 p = bullet->Node()->Position() - muzzle;
      bolts.push_back({p.x, p.z, std::atan2(d.x, d.z) * 180.0f / 3.14159265f, bullet->GetDamageValue()});
    }
    (void)character;
    std::sort(bolts.begin(), bolts.end(), [](const Bolt& a, const Bolt& b) {
      if (std::fabs(a.angle - b.angle) > 0.5f) return a.angle < b.angle;
      if (std::fabs(a.across - b.across) > 0.01f) return a.across < b.across;
      return a.ahead < b.ahead;
    });
    return bolts;
  }

  Character* Armed() {
    Character* character = MakeCharacter();
    character->Activate();
    return character;
  }
};

struct VolleyCase {
  const char* name;
  std::vector<std::shared_ptr<BaseSkill> (*)()> picks;  // a repeated pick levels the skill up
  std::vector<Bolt> rightHand;                           // damage left out: checked apart
};

class CharacterVolleyPatternTest : public CharacterVolleyTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(CharacterVolleyPatternTest, OneShotOfTheRightHandHasTheBoltsOfItsSkills) {
  const VolleyCase& c = GetParam();
  Character* character = Armed();
  for (auto make : c.picks) {
    std::shared_ptr<BaseSkill> skill = make();
    bool levelled = false;
    for (const auto& taken : character->AppliedSkills())
      if (taken->Type() == skill->Type()) {
        taken->LevelUp();
        levelled = true;
      }
    if (!levelled) character->ApplySkill(skill);
  }
  std::vector<Bolt> bolts = NextShot(*character, *character->RightShootController());
  ASSERT_EQ(bolts.size(), c.rightHand.size());
  for (size_t i = 0; i < bolts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(bolts[i].angle, c.rightHand[i].angle, 0.1f);
    EXPECT_NEAR(bolts[i].across, c.rightHand[i].across, 1e-3f);
    EXPECT_NEAR(bolts[i].ahead, c.rightHand[i].ahead, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Character, CharacterVolleyPatternTest,
    ::testing::Values(
        VolleyCase{"NoPattern", {}, {{0, 0, 0, 0}}},
        // The second bolt flies beside the first, on the hand's outer side (the right hand's right).
        VolleyCase{"DoubleShot", {&Double}, {{0, 0, 0, 0}, {SPACING, 0, 0, 0}}},
        VolleyCase{"DoubleShotLevel2", {&Double, &Double}, {{-SPACING, 0, 0, 0}, {0, 0, 0, 0}, {SPACING, 0, 0, 0}}},
        VolleyCase{"DoubleShotLevel3",
                   {&Double, &Double, &Double},
                   {{-SPACING, 0, 0, 0}, {0, 0, 0, 0}, {SPACING, 0, 0, 0}, {2 * SPACING, 0, 0, 0}}},
        VolleyCase{"HorizontalShot", {&Sideways}, {{0, 0, -90, 0}, {0, 0, 0, 0}, {0, 0, 90, 0}}},
        VolleyCase{"HorizontalShotLevel2",
                   {&Sideways, &Sideways},
                   {{0, 0, -90, 0}, {0, SPACING, -90, 0}, {0, 0, 0, 0}, {0, 0, 90, 0}, {0, SPACING, 90, 0}}},
        VolleyCase{"DiagonalShot", {&Diagonal}, {{0, 0, -45, 0}, {0, 0, 0, 0}, {0, 0, 45, 0}}},
        // They stack: one shot carries the weapon's bolt and every pattern's.
        VolleyCase{"AllThree",
                   {&Diagonal, &Double, &Sideways},
                   {{0, 0, -90, 0},
                    {0, 0, -45, 0},
                    {0, 0, 0, 0},
                    {SPACING, 0, 0, 0},
                    {0, 0, 45, 0},
                    {0, 0, 90, 0}}}),
    [](const ::testing::TestParamInfo<VolleyCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterVolleyTest, TheLeftHandMirrorsTheDoubleShotAndBothHandsCountTheirBoltsBeforeAndAfterAPick) {
  Character* character = Armed();
  DynamicShootController& left = *character->LeftShootController();
  DynamicShootController& right = *character->RightShootController();
  EXPECT_EQ(NextShot(*character, left).size(), 1u);
  EXPECT_EQ(NextShot(*character, right).size(), 1u);

  character->ApplySkill(Double());
  std::vector<Bolt> leftBolts = NextShot(*character, left);
  ASSERT_EQ(leftBolts.size(), 2u);
  // Outward for the left hand is to the left.
  EXPECT_NEAR(leftBolts[0].across, -SPACING, 1e-3f);
  EXPECT_NEAR(leftBolts[1].across, 0.0f, 1e-3f);
  EXPECT_EQ(NextShot(*character, right).size(), 2u);

  character->ApplySkill(Sideways());
  EXPECT_EQ(NextShot(*character, left).size(), 4u);
  EXPECT_EQ(NextShot(*character, right).size(), 4u);
}

TEST_F(CharacterVolleyTest, ExtraBoltsDealTheHandsDamageAndFlyAtItsSpeed) {
  Character* plain = Armed();
  std::vector<Bolt> base = NextShot(*plain, *plain->RightShootController());
  ASSERT_EQ(base.size(), 1u);
  const float damage = base[0].damage;
  ASSERT_GT(damage, 0.0f);

  // Damage +50 %, bullet speed +100 %: the extra bolts change with the weapon's own.
  Character* strong = Armed();
  strong->ApplySkill(std::make_shared<SkillIncreasedDamage>(std::make_shared<SkillIncreasedDamageInfo>(0.5f, 0.5f, 0.5f)));
  strong->ApplySkill(std::make_shared<SkillIncreasedFireRate>(
      std::make_shared<SkillIncreasedFireRateInfo>(1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f)));
  strong->ApplySkill(Sideways());
  Character* slow = Armed();
  slow->ApplySkill(Sideways());

  auto sideBolt = [](DynamicShootController& hand) {
    for (const auto& ref : hand.Launcher()->ActiveBullets())
      if (ref->Node()->Forward().x > 0.9f) return ref.Get();
    return static_cast<Gameplay::Shooting::Bullets::Bullet*>(nullptr);
  };
  std::vector<Bolt> strongBolts = NextShot(*strong, *strong->RightShootController());
  ASSERT_EQ(strongBolts.size(), 3u);
  for (const Bolt& b : strongBolts) EXPECT_FLOAT_EQ(b.damage, damage * 1.5f);
  NextShot(*slow, *slow->RightShootController());
  auto* fast = sideBolt(*strong->RightShootController());
  auto* normal = sideBolt(*slow->RightShootController());
  ASSERT_NE(fast, nullptr);
  ASSERT_NE(normal, nullptr);
  const float fastStart = fast->Node()->Position().x;
  const float normalStart = normal->Node()->Position().x;
  Frames(12);
  EXPECT_NEAR((fast->Node()->Position().x - fastStart) / (normal->Node()->Position().x - normalStart), 2.0f, 0.01f);
}

TEST_F(CharacterVolleyTest, ExtraBoltsComeBackToTheHandsPoolAndAreReused) {
  Character* character = Armed();
  character->ApplySkill(Double());
  character->ApplySkill(Diagonal());
  DynamicShootController& right = *character->RightShootController();
  ASSERT_EQ(NextShot(*character, right).size(), 4u);
  auto* launcher = right.Launcher();
  const int made = launcher->ActiveBulletCount() + launcher->InactiveBulletCount();
  for (int shot = 0; shot < 3; ++shot) {
    std::vector<Engine::Ref<Gameplay::Shooting::Bullets::Bullet>> flying = launcher->ActiveBullets();
    for (auto& bullet : flying) bullet->Deactivate();
    EXPECT_EQ(NextShot(*character, right).size(), 4u);
  }
  EXPECT_EQ(launcher->ActiveBulletCount() + launcher->InactiveBulletCount(), made);
}

}  // namespace
}  // namespace Corvane::Testing
