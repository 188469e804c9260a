#pragma once
// Skill records and configs built in code for the skill tests. The per-level values differ at
// every level and between the fields of a record, so reading the wrong level or the wrong field
// shows as a wrong number.
#include <array>
#include <memory>
#include <vector>

#include "game/config/SkillTypeWeight.h"
#include "game/config/SkillsConfig.h"
#include "game/gameplay/skills/SkillDiagonalShotInfo.h"
#include "game/gameplay/skills/SkillDoubleShotInfo.h"
#include "game/gameplay/skills/SkillHorizontalShotInfo.h"
#include "game/gameplay/skills/SkillIncreasedDamageInfo.h"
#include "game/gameplay/skills/SkillIncreasedFireRateInfo.h"
#include "game/gameplay/skills/SkillType.h"
#include "game/gameplay/skills/SkillUsingShieldInfo.h"

namespace SkillsTest {

using namespace Corvane::Gameplay::Skills;
using Corvane::Configuration::SkillsConfig;
using Corvane::Configuration::SkillTypeWeight;

// Values by level (index 0 is level 1).
inline constexpr std::array<float, 3> DAMAGE{0.1f, 0.25f, 0.5f};
inline constexpr std::array<float, 3> BULLET_SPEED{0.11f, 0.22f, 0.33f};
inline constexpr std::array<float, 3> SHOTS_SPEED{0.02f, 0.04f, 0.06f};
inline constexpr std::array<float, 3> SHIELD_DURATION{2.0f, 3.0f, 4.0f};
inline constexpr std::array<float, 3> SHIELD_RELOAD{8.0f, 7.0f, 5.0f};

inline std::shared_ptr<const SkillIncreasedDamageInfo> DamageInfo() {
  return std::make_shared<const SkillIncreasedDamageInfo>(DAMAGE[0], DAMAGE[1], DAMAGE[2]);
}
inline std::shared_ptr<const SkillIncreasedFireRateInfo> FireRateInfo() {
  return std::make_shared<const SkillIncreasedFireRateInfo>(BULLET_SPEED[0], SHOTS_SPEED[0], BULLET_SPEED[1],
                                                            SHOTS_SPEED[1], BULLET_SPEED[2], SHOTS_SPEED[2]);
}
inline std::shared_ptr<const SkillUsingShieldInfo> ShieldInfo() {
  return std::make_shared<const SkillUsingShieldInfo>(SHIELD_DURATION[0], SHIELD_RELOAD[0], SHIELD_DURATION[1],
                                                      SHIELD_RELOAD[1], SHIELD_DURATION[2], SHIELD_RELOAD[2]);
}

// One record of every kind the factory needs.
inline std::vector<std::shared_ptr<const BaseSkillInfo>> AllInfos() {
  return {DamageInfo(),
          FireRateInfo(),
          ShieldInfo(),
          std::make_shared<const SkillDoubleShotInfo>(),
          std::make_shared<const SkillHorizontalShotInfo>(),
          std::make_shared<const SkillDiagonalShotInfo>()};
}

// Weights in enumeration order (IncreasedDamage first, Dummy last).
inline std::shared_ptr<const SkillsConfig> MakeConfig(std::array<int, 7> weights = {1, 1, 1, 1, 1, 1, 1}) {
  std::vector<SkillTypeWeight> list;
  for (size_t i = 0; i < ALL_SKILL_TYPES.size(); ++i) list.emplace_back(ALL_SKILL_TYPES[i], weights[i]);
  return std::make_shared<const SkillsConfig>(std::move(list), AllInfos());
}

}  // namespace SkillsTest
