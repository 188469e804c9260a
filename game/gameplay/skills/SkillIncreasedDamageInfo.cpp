/*
 * Registers the damage skill's three per-level values with the reflection system, and lets code
 * build a record directly from the same values.
 */
#include "game/gameplay/skills/SkillIncreasedDamageInfo.h"

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT(SkillIncreasedDamageInfo) {
  type.Base<BaseSkillInfo>();
  // The value is a fraction in spite of the name: 20 would add 2000 %, not 20 %. A level left
  // unset keeps 0 and adds no damage.
  type.Field("increaseDamagePercentOnLevel1", &SkillIncreasedDamageInfo::increaseDamagePercentOnLevel1_, Engine::NumberRange::NonNegative());
  type.Field("increaseDamagePercentOnLevel2", &SkillIncreasedDamageInfo::increaseDamagePercentOnLevel2_, Engine::NumberRange::NonNegative());
  type.Field("increaseDamagePercentOnLevel3", &SkillIncreasedDamageInfo::increaseDamagePercentOnLevel3_, Engine::NumberRange::NonNegative());
}

// Stores the values as given: the non-negative range belongs to the field registration and is not
// checked here. The arguments share one type, so a swapped pair still compiles.
SkillIncreasedDamageInfo::SkillIncreasedDamageInfo(float increaseDamagePercentOnLevel1,
                                                   float increaseDamagePercentOnLevel2,
                                                   float increaseDamagePercentOnLevel3)
    : increaseDamagePercentOnLevel1_(increaseDamagePercentOnLevel1),
      increaseDamagePercentOnLevel2_(increaseDamagePercentOnLevel2),
      increaseDamagePercentOnLevel3_(increaseDamagePercentOnLevel3) {}

std::string SkillIncreasedDamageInfo::ArrayItemNameDefault() const { return "SkillIncreasedDamageInfo"; }

}  // namespace Corvane::Gameplay::Skills
