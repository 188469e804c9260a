/*
 * Checks how skills move through their levels and how StatsMultiplier combines the skills handed
 * to it. A skill built from an info record picks its value by its current level, and
 * StatsMultiplier files each multiplier in one list by kind and adds up those lists when it is
 * asked. Every test builds its own skills and stats, so no state passes between tests. Expected
 * numbers come from the per-level arrays of the support header, so a changed value there moves
 * both sides of a comparison together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <typeinfo>

#include "SkillsTestSupport.h"
#include "engine/core/Errors.h"
#include "game/gameplay/skills/SkillDiagonalShot.h"
#include "game/gameplay/skills/SkillDoubleShot.h"
#include "game/gameplay/skills/SkillDummy.h"
#include "game/gameplay/skills/SkillHorizontalShot.h"
#include "game/gameplay/skills/SkillIncreasedDamage.h"
#include "game/gameplay/skills/SkillIncreasedFireRate.h"
#include "game/gameplay/skills/SkillUsingShield.h"
#include "game/gameplay/skills/StatsMultiplier.h"

namespace {

using namespace SkillsTest;

// Can only raise a skill: one already at or above the asked level is left as it is. It goes
// through LevelUp, which has no upper bound, so a level past the maximum can be asked for too.
void LevelTo(BaseSkill& skill, int level) {
  while (skill.Level() < level) skill.LevelUp();
}

// Runs one table of all seven kinds through the same steps, so a new kind needs only a new row.
// Type, levels and interfaces are checked on the same object.
TEST(SkillTest, EverySkillKindStartsAtLevelOneAndTopsOutAtThree) {
  struct Case {
    std::shared_ptr<BaseSkill> skill;
    SkillType type;
    std::string_view launcher;  // shot-pattern skills only
  };
  const Case cases[] = {
      {std::make_shared<SkillIncreasedDamage>(DamageInfo()), SkillType::IncreasedDamage, ""},
      {std::make_shared<SkillIncreasedFireRate>(FireRateInfo()), SkillType::IncreasedBulletSpeed, ""},
      {std::make_shared<SkillUsingShield>(ShieldInfo()), SkillType::Shield, ""},
      {std::make_shared<SkillDoubleShot>(std::make_shared<SkillDoubleShotInfo>()), SkillType::DoubleShot,
       "DoubleBurstLauncher"},
      {std::make_shared<SkillHorizontalShot>(std::make_shared<SkillHorizontalShotInfo>()), SkillType::HorizontalShot,
       "HorizontalBurstLauncher"},
      {std::make_shared<SkillDiagonalShot>(std::make_shared<SkillDiagonalShotInfo>()), SkillType::DiagonalShot,
       "DiagonalBurstLauncher"},
      {std::make_shared<SkillDummy>(), SkillType::Dummy, ""},
  };
  for (const Case& c : cases) {
    BaseSkill& skill = *c.skill;
    // On a reference to a polymorphic class typeid gives the run-time type, so a failure names the
    // concrete skill and not BaseSkill.
    SCOPED_TRACE(typeid(skill).name());
    EXPECT_EQ(skill.Type(), c.type);
    EXPECT_EQ(skill.MaxLevel(), 3);
    EXPECT_EQ(skill.Level(), 1);
    EXPECT_FALSE(skill.IsMaxLevel());
    skill.LevelUp();
    EXPECT_EQ(skill.Level(), 2);
    EXPECT_FALSE(skill.IsMaxLevel());
    skill.LevelUp();
    EXPECT_EQ(skill.Level(), 3);
    EXPECT_TRUE(skill.IsMaxLevel());

    // The casts ask the object itself which shot interfaces it has. With none of them launcher
    // keeps its initial value, and with several the last match would win.
    std::string_view launcher;
    if (auto* s = dynamic_cast<IDoubleShotMultiplier*>(&skill)) launcher = s->LauncherType();
    if (auto* s = dynamic_cast<IHorizontalShotMultiplier*>(&skill)) launcher = s->LauncherType();
    if (auto* s = dynamic_cast<IDiagonalShotMultiplier*>(&skill)) launcher = s->LauncherType();
    EXPECT_EQ(launcher, c.launcher);
    // The character files every stat skill with its StatsMultiplier; the dummy is none.
    EXPECT_EQ(dynamic_cast<IStatMultiplier*>(&skill) != nullptr, c.type != SkillType::Dummy);
  }
}

// The level is checked when a value is read, not when it is raised: at level 4 a record of three
// values has nothing to give, so the query throws.
TEST(SkillTest, ValueAboveTheTopLevelIsOutOfRange) {
  SkillIncreasedDamage skill(DamageInfo());
  LevelTo(skill, 4);  // LevelUp itself never refuses
  EXPECT_THROW(skill.DamageMultiplier(), Engine::IndexOutOfRangeError);
  // The record is checked in the constructor, so a missing one shows at once and not at the first
  // query.
  EXPECT_THROW(SkillUsingShield(nullptr), Engine::ArgumentError);
}

// Damage and bullet speed are factors and start from 1, while the other queries are plain sums and
// start from 0. An empty list must therefore give 1 for the first two and 0 for the rest.
TEST(StatsMultiplierTest, NoSkillsLeaveTheCharacterAsItIs) {
  StatsMultiplier stats;
  EXPECT_FLOAT_EQ(stats.DamageMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(stats.BulletSpeedMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(stats.ShotsSpeedMultiplier(), 0.0f);
  EXPECT_FLOAT_EQ(stats.ShieldDurationMultiplier(), 0.0f);
  EXPECT_FLOAT_EQ(stats.TimeForShieldReloadMultiplier(), 0.0f);
  EXPECT_FLOAT_EQ(stats.ShieldMultiplierCount(), 0.0f);
  EXPECT_FALSE(stats.ShieldIsActiveMultiplier());
}

// The multiplier reads the skills on each query, so a level-up counts at once.
TEST(StatsMultiplierTest, FormulasFollowTheSkillsLevelAtEveryQuery) {
  auto damage = std::make_shared<SkillIncreasedDamage>(DamageInfo());
  auto fireRate = std::make_shared<SkillIncreasedFireRate>(FireRateInfo());
  auto shield = std::make_shared<SkillUsingShield>(ShieldInfo());
  StatsMultiplier stats;
  stats.AddMultiplier(damage);
  stats.AddMultiplier(fireRate);
  stats.AddMultiplier(shield);

  // The skills are raised at the end of a pass, so the first pass reads level 1. After the third
  // pass they stand at level 4, where a damage query would throw, so nothing may be read after the
  // loop.
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    // In the second pass i is 1: damage is 1 + 0.25 = 1.25, bullet speed 1.22, shots speed 0.04,
    // shield duration 3 and reload 7.
    const size_t i = static_cast<size_t>(level - 1);
    EXPECT_FLOAT_EQ(stats.DamageMultiplier(), 1.0f + DAMAGE[i]);
    EXPECT_FLOAT_EQ(stats.BulletSpeedMultiplier(), 1.0f + BULLET_SPEED[i]);
    EXPECT_FLOAT_EQ(stats.ShotsSpeedMultiplier(), SHOTS_SPEED[i]);
    EXPECT_FLOAT_EQ(stats.ShieldDurationMultiplier(), SHIELD_DURATION[i]);
    EXPECT_FLOAT_EQ(stats.TimeForShieldReloadMultiplier(), SHIELD_RELOAD[i]);
    damage->LevelUp();
    fireRate->LevelUp();
    shield->LevelUp();
  }
}

// Two skills of one kind at different levels show that each adds its own level's value.
TEST(StatsMultiplierTest, SkillsOfOneKindAddUp) {
  auto first = std::make_shared<SkillIncreasedFireRate>(FireRateInfo());
  auto second = std::make_shared<SkillIncreasedFireRate>(FireRateInfo());
  LevelTo(*second, 3);
  auto shieldA = std::make_shared<SkillUsingShield>(ShieldInfo());
  auto shieldB = std::make_shared<SkillUsingShield>(ShieldInfo());
  LevelTo(*shieldB, 2);
  StatsMultiplier stats;
  stats.AddMultiplier(first);
  stats.AddMultiplier(second);
  stats.AddMultiplier(shieldA);
  stats.AddMultiplier(shieldB);

  // Bonuses are added before the 1, not multiplied with each other: 1 + 0.11 + 0.33 = 1.44, where
  // a product of 1.11 and 1.33 would give about 1.476.
  EXPECT_FLOAT_EQ(stats.BulletSpeedMultiplier(), 1.0f + BULLET_SPEED[0] + BULLET_SPEED[2]);
  EXPECT_FLOAT_EQ(stats.ShotsSpeedMultiplier(), SHOTS_SPEED[0] + SHOTS_SPEED[2]);
  EXPECT_FLOAT_EQ(stats.ShieldDurationMultiplier(), SHIELD_DURATION[0] + SHIELD_DURATION[1]);
  // Reload times add up as well: 8 + 7 = 15, although a higher level alone shortens the reload.
  EXPECT_FLOAT_EQ(stats.TimeForShieldReloadMultiplier(), SHIELD_RELOAD[0] + SHIELD_RELOAD[1]);
  EXPECT_FLOAT_EQ(stats.ShieldMultiplierCount(), 2.0f);
  // No damage skill was added, so the other kinds must not leak into this factor.
  EXPECT_FLOAT_EQ(stats.DamageMultiplier(), 1.0f);
}

// Multipliers of two kinds at once, to see which list takes them.
class DamageAndFireRate : public IDamageMultiplier, public IFireRateMultiplier {
 public:
  float DamageMultiplier() const override { return 0.5f; }
  float BulletSpeedMultiplier() const override { return 0.5f; }
  float ShotsSpeedMultiplier() const override { return 0.5f; }
};
class DiagonalAndShield : public IDiagonalShotMultiplier, public IShieldMultiplier {
 public:
  std::string_view LauncherType() const override { return "DiagonalBurstLauncher"; }
  void AddBolts(ExtraBoltList&) const override {}
  float ShieldDurationMultiplier() const override { return 1.0f; }
  float TimeForShieldReloadMultiplier() const override { return 1.0f; }
  bool ShieldIsActiveMultiplier() const override { return false; }
  void SetShieldIsActiveMultiplier(bool) override {}
};
// Satisfies the parameter type of AddMultiplier but matches none of its kinds.
class NoKind : public IStatMultiplier {};

// The order in which AddMultiplier tries the kinds decides where a mixed object lands: damage
// comes before fire rate, and shield before diagonal shot. Changing that order changes which
// bonuses count.
TEST(StatsMultiplierTest, AddMultiplierFilesEachUnderItsFirstKindOnly) {
  StatsMultiplier stats;
  stats.AddMultiplier(std::make_shared<DamageAndFireRate>());
  stats.AddMultiplier(std::make_shared<DiagonalAndShield>());
  stats.AddMultiplier(std::make_shared<SkillDoubleShot>(std::make_shared<SkillDoubleShotInfo>()));
  stats.AddMultiplier(std::make_shared<SkillHorizontalShot>(std::make_shared<SkillHorizontalShotInfo>()));
  stats.AddMultiplier(std::make_shared<SkillDiagonalShot>(std::make_shared<SkillDiagonalShotInfo>()));

  EXPECT_EQ(stats.DamageMultipliers().size(), 1u);
  EXPECT_TRUE(stats.FireRateMultipliers().empty());
  // The mixed object offers 0.5 for both, but only its damage half is used: 1 + 0.5 = 1.5, while
  // bullet speed stays at 1.
  EXPECT_FLOAT_EQ(stats.DamageMultiplier(), 1.5f);
  EXPECT_FLOAT_EQ(stats.BulletSpeedMultiplier(), 1.0f);
  EXPECT_EQ(stats.ShieldMultipliers().size(), 1u);
  EXPECT_EQ(stats.DoubleShotMultipliers().size(), 1u);
  EXPECT_EQ(stats.HorizontalShotMultipliers().size(), 1u);
  ASSERT_EQ(stats.DiagonalShotMultipliers().size(), 1u);  // the skill, not the shield-and-diagonal one
  EXPECT_NE(std::dynamic_pointer_cast<SkillDiagonalShot>(stats.DiagonalShotMultipliers()[0]), nullptr);

  // An unknown kind and a null pointer are told apart by their error types.
  EXPECT_THROW(stats.AddMultiplier(std::make_shared<NoKind>()), Engine::NotSupportedError);
  EXPECT_THROW(stats.AddMultiplier(nullptr), Engine::ArgumentError);
}

// ShieldSkill compares the time it is given with the summed durations, and the limit itself still
// counts as up: with two level 1 shields the sum is 2 + 2 = 4, so 4 is up and 4.001 is down.
TEST(StatsMultiplierTest, ShieldIsUpUpToTheTotalDurationOfAllShields) {
  auto first = std::make_shared<SkillUsingShield>(ShieldInfo());
  auto second = std::make_shared<SkillUsingShield>(ShieldInfo());
  StatsMultiplier stats;
  // This has to run before a shield is added, because the call throws only while the shield list
  // is empty.
  EXPECT_THROW(stats.ShieldSkill(0.0f), Engine::InvalidOperationError);
  stats.AddMultiplier(first);
  stats.AddMultiplier(second);
  const float total = 2 * SHIELD_DURATION[0];

  stats.ShieldSkill(total);
  EXPECT_TRUE(stats.ShieldIsActiveMultiplier());
  EXPECT_TRUE(first->ShieldIsActiveMultiplier());
  EXPECT_FALSE(second->ShieldIsActiveMultiplier());  // only the first shield carries the flag

  stats.ShieldSkill(total + 0.001f);
  EXPECT_FALSE(stats.ShieldIsActiveMultiplier());
  EXPECT_FALSE(first->ShieldIsActiveMultiplier());

  // The flag is worked out anew on each call, so a time back within the limit raises the shield
  // again after it was down.
  stats.ShieldSkill(0.0f);
  EXPECT_TRUE(stats.ShieldIsActiveMultiplier());
}

}  // namespace
