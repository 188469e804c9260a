/*
 * Checks how skill weights, skill info records and skill icons are looked up, labelled, loaded
 * from JSON and validated. The first tests build their configs in memory, while the
 * SkillsContentTest ones read sample files through Engine::Assets, whose root directory is shared
 * state that has to be set before any load. A sample config is followed from its values on to a
 * SkillFactory that creates and draws skills from it. The remaining tests load faulty configs:
 * some make the load throw, others load quietly and are reported only by the asset validator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SkillsTestSupport.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/config/SkillIcon.h"
#include "game/config/SkillIconsConfig.h"
#include "game/gameplay/skills/IDamageMultiplier.h"
#include "game/gameplay/skills/SkillFactory.h"
#include "game/gameplay/skills/SkillRestoringHealthInfo.h"
#include "game/gameplay/skills/SkillRestoringHp.h"

namespace {

using namespace SkillsTest;
using Corvane::Configuration::SkillIcon;
using Corvane::Configuration::SkillIconsConfig;

std::filesystem::path SkillsData() { return std::filesystem::path(CORVANE_TEST_DATA_DIR) / "skills"; }

TEST(SkillsConfigTest, LookupsTakeTheFirstMatchingEntry) {
  auto shield = ShieldInfo();
  auto damageA = DamageInfo();
  auto damageB = DamageInfo();
  // Shield is weighted twice and the damage record is listed twice, so each lookup below has to
  // choose between two entries. The earlier one wins: Shield weighs 4, not 9, and damageA is
  // found, not damageB. The leading null record must be stepped over by every search.
  SkillsConfig config({{SkillType::Shield, 4}, {SkillType::Dummy, 0}, {SkillType::Shield, 9}},
                      {nullptr, shield, damageA, damageB});

  EXPECT_EQ(config.GetSkillConfig<SkillIncreasedDamageInfo>(), damageA);
  EXPECT_EQ(config.GetSkillConfig<BaseSkillInfo>(), shield);  // a record of a derived kind counts
  EXPECT_THROW(config.GetSkillConfig<SkillIncreasedFireRateInfo>(), Engine::InvalidOperationError);
  EXPECT_EQ(config.GetWeight(SkillType::Shield), 4);
  EXPECT_EQ(config.GetWeight(SkillType::Dummy), 0);
  EXPECT_THROW(config.GetWeight(SkillType::DoubleShot), Engine::InvalidOperationError);
  // The null record still counts here, so code that walks AllSkills() has to expect null entries.
  EXPECT_EQ(config.AllSkills().size(), 4u);

  // Two damage records give one name, since the list holds each repeated type once. The repeated
  // Shield weight does not show up here.
  EXPECT_EQ(config.DuplicateSkillInfoTypes(), std::vector<std::string>{"SkillIncreasedDamageInfo"});
  // Dummy is absent because a weight of 0 is still a weight; only a type with no entry at all is
  // listed. The order is that of the skill types, not of the config.
  EXPECT_EQ(config.SkillTypesWithoutWeight(),
            (std::vector<SkillType>{SkillType::IncreasedDamage, SkillType::IncreasedBulletSpeed, SkillType::DoubleShot,
                                    SkillType::HorizontalShot, SkillType::DiagonalShot}));
  // Dummy has no record either but is not listed, because it can be created without one.
  EXPECT_EQ(config.SkillTypesWithoutInfo(),
            (std::vector<SkillType>{SkillType::IncreasedBulletSpeed, SkillType::DoubleShot, SkillType::HorizontalShot,
                                    SkillType::DiagonalShot}));
  EXPECT_THROW(SkillTypeWeight(SkillType::Shield, -1), Engine::ArgumentOutOfRangeError);
}

TEST(SkillsConfigTest, ListLabels) {
  // Info records are labelled with their class name, weights and icons with the name of their
  // skill type. All go through the common base pointer, so the virtual call picks the label.
  const std::pair<std::shared_ptr<const Corvane::Utils::SerializableItemWithName>, std::string> cases[] = {
      {DamageInfo(), "SkillIncreasedDamageInfo"},
      {FireRateInfo(), "SkillIncreasedFireRateInfo"},
      {ShieldInfo(), "SkillUsingShieldInfo"},
      {std::make_shared<SkillRestoringHealthInfo>(), "SkillRestoringHealthInfo"},
      {std::make_shared<SkillDoubleShotInfo>(), "SkillDoubleShotInfo"},
      {std::make_shared<SkillHorizontalShotInfo>(), "SkillHorizontalShotInfo"},
      {std::make_shared<SkillDiagonalShotInfo>(), "SkillDiagonalShotInfo"},
      {std::make_shared<SkillTypeWeight>(SkillType::IncreasedBulletSpeed, 1), "IncreasedBulletSpeed"},
      {std::make_shared<SkillTypeWeight>(SkillType::Dummy, 1), "Dummy"},
      {std::make_shared<SkillIcon>(SkillType::DiagonalShot, Engine::Sprite()), "DiagonalShot"},
      {std::make_shared<SkillIcon>(SkillType{9}, Engine::Sprite()), "9"},  // no member: its number
  };
  for (const auto& [item, label] : cases) EXPECT_EQ(item->ArrayItemNameDefault(), label);
}

// The root directory is global, so each test gets it set afresh, and a test may point it elsewhere
// for its own needs.
class SkillsContentTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Assets::SetRootDirectory(SkillsData()); }
  void TearDown() override { Engine::Assets::Clear(); }
};

TEST_F(SkillsContentTest, SampleSkillsConfigLoads) {
  // Declared before the load so that the check at the end of the test covers both the loading and
  // the factory's work.
  Engine::CapturingLogSink log;
  auto config = Engine::Assets::Load<SkillsConfig>("Configs/SkillsConfig");

  // One weight per skill type, in the order of ALL_SKILL_TYPES, because the loop compares both by
  // the same index. The size is asserted first, as a shorter list would be read past its end.
  const std::vector<int> weights{30, 25, 15, 10, 10, 10, 0};
  ASSERT_EQ(config->SkillTypeWeights().size(), weights.size());
  for (size_t i = 0; i < weights.size(); ++i) {
    EXPECT_EQ(config->SkillTypeWeights()[i].SkillType(), ALL_SKILL_TYPES[i]);
    EXPECT_EQ(config->SkillTypeWeights()[i].Weight(), weights[i]);
  }
  // An entry can carry a display name of its own; the next one shows the plain type name.
  EXPECT_EQ(config->SkillTypeWeights()[2].DisplayName(), "Shield (rare)");
  EXPECT_EQ(config->SkillTypeWeights()[3].DisplayName(), "DoubleShot");

  auto fireRate = config->GetSkillConfig<SkillIncreasedFireRateInfo>();
  EXPECT_FLOAT_EQ(fireRate->IncreaseBulletSpeedPercentOnLevel1(), 0.1f);
  EXPECT_FLOAT_EQ(fireRate->IncreaseShotsSpeedPercentOnLevel1(), 0.05f);
  EXPECT_FLOAT_EQ(fireRate->IncreaseBulletSpeedPercentOnLevel2(), 0.2f);
  EXPECT_FLOAT_EQ(fireRate->IncreaseShotsSpeedPercentOnLevel2(), 0.1f);
  EXPECT_FLOAT_EQ(fireRate->IncreaseBulletSpeedPercentOnLevel3(), 0.35f);
  EXPECT_FLOAT_EQ(fireRate->IncreaseShotsSpeedPercentOnLevel3(), 0.2f);
  auto shield = config->GetSkillConfig<SkillUsingShieldInfo>();
  EXPECT_EQ(shield->DisplayName(), "Bubble shield");
  EXPECT_FLOAT_EQ(shield->ShieldDurationLevel3(), 4.0f);
  EXPECT_FLOAT_EQ(shield->TimeForShieldReloadOnLevel3(), 5.0f);
  // Health restoring is never created by code, yet its record loads and keeps its values.
  SkillRestoringHp restoring(config->GetSkillConfig<SkillRestoringHealthInfo>());
  EXPECT_FLOAT_EQ(restoring.Info().RestorePercentOnLevel2(), 0.1f);
  EXPECT_FLOAT_EQ(restoring.Info().TimeoutOnLevel3(), 8.0f);

  EXPECT_TRUE(config->DuplicateSkillInfoTypes().empty());
  EXPECT_TRUE(config->SkillTypesWithoutWeight().empty());
  EXPECT_TRUE(config->SkillTypesWithoutInfo().empty());

  // The shipped shape of a config gives a working factory: every type can be created and drawn.
  AppliedSkillList applied;
  // The lambda returns the list by reference, so skills added after the factory is built are seen
  // too. The list must outlive the factory.
  SkillFactory factory(config, [&applied]() -> const AppliedSkillList& { return applied; });
  for (SkillType type : ALL_SKILL_TYPES) applied.push_back(factory.CreateSkill(type));
  // The cast shares ownership of the same skill, so levelling up applied[0] changes what damage
  // reports. After one LevelUp the skill is at level 2, and 0.25 is that level's multiplier.
  auto damage = std::dynamic_pointer_cast<IDamageMultiplier>(applied[0]);
  ASSERT_NE(damage, nullptr);
  applied[0]->LevelUp();
  EXPECT_FLOAT_EQ(damage->DamageMultiplier(), 0.25f);
  // The offer is padded with empty entries when candidates run short, so the size mainly shows
  // that the draw did not throw, as it would for a candidate without a weight.
  EXPECT_EQ(factory.GetRandomSkills(3).size(), 3u);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(SkillsContentTest, SampleSkillIconsConfigLoads) {
  auto icons = Engine::Assets::Load<SkillIconsConfig>("Configs/SkillIconsConfig");
  ASSERT_EQ(icons->Icons().size(), ALL_SKILL_TYPES.size());
  EXPECT_EQ(icons->Icons()[1].DisplayName(), "IncreasedBulletSpeed");
  ASSERT_NE(icons->FindIcon(SkillType::IncreasedDamage), nullptr);
  EXPECT_EQ(icons->FindIcon(SkillType::IncreasedDamage)->path, "UI/Skills/Damage");
  const Engine::Sprite* shield = icons->FindIcon(SkillType::Shield);
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->path, "UI/Skills/Atlas");
  EXPECT_FLOAT_EQ(shield->pixelSize.x, 64.0f);
  EXPECT_FLOAT_EQ(shield->uv.width, 0.5f);
  // Dummy has an entry whose sprite is empty, which differs from having no entry: FindIcon returns
  // a pointer to it, not null. Such an entry also satisfies SkillTypesWithoutIcon below.
  ASSERT_NE(icons->FindIcon(SkillType::Dummy), nullptr);
  EXPECT_TRUE(icons->FindIcon(SkillType::Dummy)->IsNone());
  EXPECT_EQ(icons->FindIcon(SkillType{}), nullptr);
  EXPECT_TRUE(icons->SkillTypesWithoutIcon().empty());
}

TEST_F(SkillsContentTest, BrokenConfigsNameTheValueAtFault) {
  // The file is given without its extension, the path counts array entries from 0, and the detail
  // need only occur somewhere in the message.
  struct Case {
    const char* file;
    const char* jsonPath;
    const char* detail;
  };
  // An abstract type is blamed on its $type key, but a record lacking that key has no such place
  // to point at, so the path stops at the record.
  const Case cases[] = {
      {"broken/UnknownSkillType", "/skillTypeWeights/1/skillType", "Sheild"},
      {"broken/NegativeWeight", "/skillTypeWeights/1/weight", "0 or more"},
      {"broken/AbstractSkillInfo", "/skills/0/$type", "abstract"},
      {"broken/UntypedSkillInfo", "/skills/0", "$type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      Engine::Assets::Load<SkillsConfig>(c.file);
      // Reached only if the load did not throw. It is a non-fatal failure, so the remaining cases
      // still run.
      ADD_FAILURE() << "loaded";
    } catch (const Engine::ContentError& e) {
      EXPECT_EQ(e.File(), std::string(c.file) + ".json");
      EXPECT_EQ(e.JsonPath(), c.jsonPath);
      EXPECT_NE(e.Detail().find(c.detail), std::string::npos) << e.Detail();
    }
  }
}

// The content check reports what a config lacks or repeats; a plain load in the game does not.
TEST_F(SkillsContentTest, ContentCheckReportsMissingAndRepeatedEntries) {
  Engine::Assets::SetRootDirectory(SkillsData() / "incomplete");
  {
    // The sink lives only in this block, so the zero entries speak for the two plain loads and not
    // for the validator run after it.
    Engine::CapturingLogSink log;
    auto config = Engine::Assets::Load<SkillsConfig>("SkillsConfig");
    Engine::Assets::Load<SkillIconsConfig>("SkillIconsConfig");
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(config->DuplicateSkillInfoTypes(),
              (std::vector<std::string>{"SkillIncreasedDamageInfo", "SkillDoubleShotInfo"}));
    EXPECT_FLOAT_EQ(config->GetSkillConfig<SkillIncreasedDamageInfo>()->IncreaseDamagePercentOnLevel1(), 0.1f);
  }

  Engine::ValidationReport report = Engine::AssetValidator::Run();
  // Severity and file must match exactly, the text only in part. A short text therefore counts a
  // whole group of problems, and one with a type name picks out a single line of it.
  auto count = [&report](Engine::LogLevel severity, const std::string& file, const std::string& text) {
    return std::count_if(report.problems.begin(), report.problems.end(), [&](const Engine::ValidationProblem& p) {
      return p.severity == severity && p.file == file && p.message.find(text) != std::string::npos;
    });
  };
  // Two missing weights and four missing info records make the 6 errors; the Shield record checked
  // below is one of those four.
  EXPECT_EQ(report.ErrorCount(), 6) << report.ToString();
  EXPECT_EQ(count(Engine::LogLevel::Error, "SkillsConfig.json", "Shield has no weight"), 1);
  EXPECT_EQ(count(Engine::LogLevel::Error, "SkillsConfig.json", "Dummy has no weight"), 1);
  EXPECT_EQ(count(Engine::LogLevel::Error, "SkillsConfig.json", "has no info record"), 4);
  EXPECT_EQ(count(Engine::LogLevel::Error, "SkillsConfig.json", "Shield has no info record"), 1);
  EXPECT_EQ(count(Engine::LogLevel::Warning, "SkillsConfig.json", "SkillIncreasedDamageInfo is listed more than once"),
            1);
  EXPECT_EQ(count(Engine::LogLevel::Warning, "SkillsConfig.json", "SkillDoubleShotInfo is listed more than once"), 1);
  // Five of the seven types lack an icon, and each adds just this one warning, with none about
  // missing words.
  EXPECT_EQ(count(Engine::LogLevel::Warning, "SkillIconsConfig.json", "has no icon"), 5);
  EXPECT_EQ(count(Engine::LogLevel::Warning, "SkillIconsConfig.json", "DoubleShot has no icon"), 0);
  // A card needs its words: a title and an effect line for each level.
  EXPECT_EQ(count(Engine::LogLevel::Warning, "SkillIconsConfig.json", "IncreasedDamage has no effect line for level 3"), 1);
  EXPECT_EQ(count(Engine::LogLevel::Warning, "SkillIconsConfig.json", "DoubleShot has no title"), 1);
  EXPECT_EQ(count(Engine::LogLevel::Warning, "SkillIconsConfig.json", "DoubleShot has no effect line"), 3);
  // The total leaves no room for unlisted problems: 6 errors, 2 repeated records, 5 missing icons,
  // 1 missing title and 1 + 3 missing effect lines make 18.
  EXPECT_EQ(report.problems.size(), 18u) << report.ToString();
}

}  // namespace
