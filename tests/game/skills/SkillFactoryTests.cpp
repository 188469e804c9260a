#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <typeindex>
#include <vector>

#include "SkillsTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "game/gameplay/skills/SkillDiagonalShot.h"
#include "game/gameplay/skills/SkillDoubleShot.h"
#include "game/gameplay/skills/SkillDummy.h"
#include "game/gameplay/skills/SkillFactory.h"
#include "game/gameplay/skills/SkillHorizontalShot.h"
#include "game/gameplay/skills/SkillIncreasedDamage.h"
#include "game/gameplay/skills/SkillIncreasedFireRate.h"
#include "game/gameplay/skills/SkillUsingShield.h"

namespace {

using namespace SkillsTest;

constexpr SkillOfferData EMPTY{};

// A character's skill list, and a factory over it.
class SkillFactoryTest : public ::testing::Test {
 protected:
  std::shared_ptr<const SkillsConfig> config = MakeConfig();
  AppliedSkillList applied;

  SkillFactory Factory() const {
    return SkillFactory(config, [this]() -> const AppliedSkillList& { return applied; });
  }
  // Takes a new skill as the level run does, then picks it again up to `level`.
  std::shared_ptr<BaseSkill> Take(SkillType type, int level = 1) {
    std::shared_ptr<BaseSkill> skill = Factory().CreateSkill(type);
    while (skill->Level() < level) skill->LevelUp();
    applied.push_back(skill);
    return skill;
  }
};

TEST_F(SkillFactoryTest, FreshCharacterIsOfferedDistinctTypesAtLevelOne) {
  std::vector<SkillOfferData> all;
  for (SkillType type : ALL_SKILL_TYPES) all.push_back({type, 1});
  EXPECT_EQ(Factory().AvailableSkills(), all);

  std::set<SkillType> everOffered;
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    Engine::Random::Global().Seed(seed);
    std::vector<SkillOfferData> offer = Factory().GetRandomSkills(3);
    ASSERT_EQ(offer.size(), 3u);
    std::set<SkillType> types;
    for (const SkillOfferData& entry : offer) {
      EXPECT_EQ(entry.level, 1);
      EXPECT_NE(std::find(all.begin(), all.end(), entry), all.end());
      types.insert(entry.type);
    }
    EXPECT_EQ(types.size(), 3u) << "seed " << seed;
    everOffered.insert(types.begin(), types.end());
  }
  // Every type but the last is drawn now and then. The last one is not: the running-sum test
  // (>=) hands the head of the list one extra value of r and takes it from the tail, so with
  // weight 1 the tail is drawn only once it is the last candidate left.
  std::set<SkillType> allButLast(ALL_SKILL_TYPES.begin(), ALL_SKILL_TYPES.end() - 1);
  EXPECT_EQ(everOffered, allButLast);
}

TEST_F(SkillFactoryTest, CandidatesAreNewTypesThenOwnedSkillsBelowTheTopInTheOrderTaken) {
  auto shield = Take(SkillType::Shield, 2);
  Take(SkillType::IncreasedDamage);
  Take(SkillType::DoubleShot, 3);
  const std::vector<SkillOfferData> expected{{SkillType::IncreasedBulletSpeed, 1},
                                             {SkillType::HorizontalShot, 1},
                                             {SkillType::DiagonalShot, 1},
                                             {SkillType::Dummy, 1},
                                             {SkillType::Shield, 2},
                                             {SkillType::IncreasedDamage, 1}};
  EXPECT_EQ(Factory().AvailableSkills(), expected);

  // Fewer candidates than buttons: every candidate once, then empty entries.
  Engine::Random::Global().Seed(7);
  std::vector<SkillOfferData> offer = Factory().GetRandomSkills(8);
  ASSERT_EQ(offer.size(), 8u);
  EXPECT_TRUE(std::is_permutation(offer.begin(), offer.begin() + 6, expected.begin()));
  EXPECT_EQ(offer[6], EMPTY);
  EXPECT_EQ(offer[7], EMPTY);

  // At level 3 the shield is no longer offered at all.
  shield->LevelUp();
  std::vector<SkillOfferData> after = Factory().AvailableSkills();
  EXPECT_EQ(after.size(), 5u);
  EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const auto& e) { return e.type == SkillType::Shield; }));
}

TEST_F(SkillFactoryTest, EverySkillAtTheTopLeavesOnlyEmptyEntries) {
  for (SkillType type : ALL_SKILL_TYPES) Take(type, 3);
  EXPECT_TRUE(Factory().AvailableSkills().empty());
  EXPECT_EQ(Factory().GetRandomSkills(3), std::vector<SkillOfferData>(3, EMPTY));
  EXPECT_TRUE(Factory().GetRandomSkills(0).empty());
}

TEST_F(SkillFactoryTest, AllWeightsZeroTakeTheCandidatesInListOrder) {
  config = MakeConfig({0, 0, 0, 0, 0, 0, 0});
  Take(SkillType::HorizontalShot, 2);
  Take(SkillType::IncreasedDamage);
  EXPECT_EQ(Factory().GetRandomSkills(7), Factory().AvailableSkills());
}

// The draw takes the first candidate whose running weight sum reaches r (>=, not >). With weights
// 1 and 3 on IncreasedDamage and HorizontalShot (the rest 0), r in {0, 1} lands on IncreasedDamage
// and r in {2, 3} on HorizontalShot. The offer makes one draw of r per entry from the engine's
// generator, so a generator seeded alike tells which r the first entry got.
TEST_F(SkillFactoryTest, DrawTakesTheFirstCandidateWhoseRunningSumReachesR) {
  config = MakeConfig({1, 0, 0, 0, 3, 0, 0});
  std::set<int> drawn;
  for (uint64_t seed = 0; seed < 64; ++seed) {
    Engine::Random probe(seed);
    const int r = probe.Next(4);
    drawn.insert(r);
    Engine::Random::Global().Seed(seed);
    SkillOfferData first = Factory().GetRandomSkills(1).at(0);
    EXPECT_EQ(first.type, r <= 1 ? SkillType::IncreasedDamage : SkillType::HorizontalShot) << "r = " << r;
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
}

// A weight-0 type is taken only at the head of the remaining list when r is 0; anywhere else it
// never is.
TEST_F(SkillFactoryTest, ZeroWeightTypeIsOfferedOnlyAtTheHeadOnAZeroDraw) {
  config = MakeConfig({0, 1, 1, 1, 1, 1, 0});
  bool headDrawn = false;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    Engine::Random probe(seed);
    const bool zeroDraw = probe.Next(5) == 0;
    headDrawn = headDrawn || zeroDraw;
    Engine::Random::Global().Seed(seed);
    std::vector<SkillOfferData> offer = Factory().GetRandomSkills(3);
    EXPECT_EQ(offer[0].type == SkillType::IncreasedDamage, zeroDraw) << "seed " << seed;
    for (const SkillOfferData& entry : offer) EXPECT_NE(entry.type, SkillType::Dummy) << "seed " << seed;
  }
  EXPECT_TRUE(headDrawn);
}

TEST_F(SkillFactoryTest, DrawFailures) {
  EXPECT_THROW(Factory().GetRandomSkills(-1), Engine::ArgumentOutOfRangeError);

  // A type without a weight fails the draw while it is a candidate, and only then.
  std::vector<SkillTypeWeight> withoutDummy;
  for (SkillType type : ALL_SKILL_TYPES)
    if (type != SkillType::Dummy) withoutDummy.emplace_back(type, 1);
  config = std::make_shared<const SkillsConfig>(withoutDummy, AllInfos());
  EXPECT_THROW(Factory().GetRandomSkills(1), Engine::InvalidOperationError);
  Take(SkillType::Dummy, 3);
  EXPECT_EQ(Factory().GetRandomSkills(1).size(), 1u);

  const int most = std::numeric_limits<int>::max();
  config = MakeConfig({most, most, 0, 0, 0, 0, 0});
  applied.clear();
  EXPECT_THROW(Factory().GetRandomSkills(1), Engine::OverflowError);
}

TEST_F(SkillFactoryTest, CreateSkillMakesEachKindAtLevelOneOverTheConfigsRecord) {
  const std::pair<SkillType, std::type_index> kinds[] = {
      {SkillType::IncreasedDamage, typeid(SkillIncreasedDamage)},
      {SkillType::IncreasedBulletSpeed, typeid(SkillIncreasedFireRate)},
      {SkillType::Shield, typeid(SkillUsingShield)},
      {SkillType::DoubleShot, typeid(SkillDoubleShot)},
      {SkillType::HorizontalShot, typeid(SkillHorizontalShot)},
      {SkillType::DiagonalShot, typeid(SkillDiagonalShot)},
      {SkillType::Dummy, typeid(SkillDummy)},
  };
  for (const auto& [type, cppType] : kinds) {
    SCOPED_TRACE(SkillTypeName(type));
    std::shared_ptr<BaseSkill> skill = Factory().CreateSkill(type);
    ASSERT_NE(skill, nullptr);
    const BaseSkill& created = *skill;
    EXPECT_EQ(std::type_index(typeid(created)), cppType);
    EXPECT_EQ(skill->Type(), type);
    EXPECT_EQ(skill->Level(), 1);
  }

  // The stat skills read the config's records.
  auto damage = std::dynamic_pointer_cast<IDamageMultiplier>(Factory().CreateSkill(SkillType::IncreasedDamage));
  auto fireRate =
      std::dynamic_pointer_cast<IFireRateMultiplier>(Factory().CreateSkill(SkillType::IncreasedBulletSpeed));
  auto shield = std::dynamic_pointer_cast<IShieldMultiplier>(Factory().CreateSkill(SkillType::Shield));
  EXPECT_FLOAT_EQ(damage->DamageMultiplier(), DAMAGE[0]);
  EXPECT_FLOAT_EQ(fireRate->BulletSpeedMultiplier(), BULLET_SPEED[0]);
  EXPECT_FLOAT_EQ(fireRate->ShotsSpeedMultiplier(), SHOTS_SPEED[0]);
  EXPECT_FLOAT_EQ(shield->ShieldDurationMultiplier(), SHIELD_DURATION[0]);
  EXPECT_FLOAT_EQ(shield->TimeForShieldReloadMultiplier(), SHIELD_RELOAD[0]);
  EXPECT_FALSE(shield->ShieldIsActiveMultiplier());
}

TEST_F(SkillFactoryTest, CreateSkillFailures) {
  // Without a shield record only the shield fails; the dummy needs no record at all.
  config = std::make_shared<const SkillsConfig>(std::vector<SkillTypeWeight>{},
                                                std::vector<std::shared_ptr<const BaseSkillInfo>>{DamageInfo()});
  EXPECT_THROW(Factory().CreateSkill(SkillType::Shield), Engine::InvalidOperationError);
  EXPECT_NE(Factory().CreateSkill(SkillType::IncreasedDamage), nullptr);
  EXPECT_NE(Factory().CreateSkill(SkillType::Dummy), nullptr);

  for (int value : {0, 7, -1}) EXPECT_THROW(Factory().CreateSkill(SkillType{value}), Engine::NotSupportedError);
  EXPECT_THROW(SkillFactory(nullptr, [this]() -> const AppliedSkillList& { return applied; }), Engine::ArgumentError);
}

TEST(SkillFactoryInfoTest, OnlyTheDamageRecordMapsToASkillType) {
  EXPECT_EQ(SkillFactory::SkillInfo2SkillType(*DamageInfo()), SkillType::IncreasedDamage);
  EXPECT_THROW(SkillFactory::SkillInfo2SkillType(*ShieldInfo()), Engine::NotSupportedError);
  EXPECT_THROW(SkillFactory::SkillInfo2SkillType(SkillDoubleShotInfo()), Engine::NotSupportedError);
}

}  // namespace
