/*
 * Registers the up and down times of the shield for three levels as reflected fields with a
 * positive range, and supplies the record's default list label. The same six values can be set in
 * code through the constructor.
 */
#include "game/gameplay/skills/SkillUsingShieldInfo.h"

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT(SkillUsingShieldInfo) {
  type.Base<BaseSkillInfo>();
  type.Field("shieldDurationLevel1", &SkillUsingShieldInfo::shieldDurationLevel1_, Engine::NumberRange::Positive());
  type.Field("timeForShieldReloadOnLevel1", &SkillUsingShieldInfo::timeForShieldReloadOnLevel1_, Engine::NumberRange::Positive());
  type.Field("shieldDurationLevel2", &SkillUsingShieldInfo::shieldDurationLevel2_, Engine::NumberRange::Positive());
  type.Field("timeForShieldReloadOnLevel2", &SkillUsingShieldInfo::timeForShieldReloadOnLevel2_, Engine::NumberRange::Positive());
  type.Field("shieldDurationLevel3", &SkillUsingShieldInfo::shieldDurationLevel3_, Engine::NumberRange::Positive());
  type.Field("timeForShieldReloadOnLevel3", &SkillUsingShieldInfo::timeForShieldReloadOnLevel3_, Engine::NumberRange::Positive());
}

// Arguments alternate between up time and down time, level by level: 3, 10, 4, 8, 5, 6 gives level
// 2 four seconds up and eight seconds down. They are stored as given, without applying the field
// ranges.
SkillUsingShieldInfo::SkillUsingShieldInfo(float shieldDurationLevel1, float timeForShieldReloadOnLevel1,
                                           float shieldDurationLevel2, float timeForShieldReloadOnLevel2,
                                           float shieldDurationLevel3, float timeForShieldReloadOnLevel3)
    : shieldDurationLevel1_(shieldDurationLevel1),
      timeForShieldReloadOnLevel1_(timeForShieldReloadOnLevel1),
      shieldDurationLevel2_(shieldDurationLevel2),
      timeForShieldReloadOnLevel2_(timeForShieldReloadOnLevel2),
      shieldDurationLevel3_(shieldDurationLevel3),
      timeForShieldReloadOnLevel3_(timeForShieldReloadOnLevel3) {}

std::string SkillUsingShieldInfo::ArrayItemNameDefault() const { return "SkillUsingShieldInfo"; }

}  // namespace Corvane::Gameplay::Skills
