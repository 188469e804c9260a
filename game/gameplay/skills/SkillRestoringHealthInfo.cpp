/*
 * Binds the six per-level numbers of health restoring to named reflected fields, each with a range
 * for its value, and gives the record a default list label. A record gets its values either
 * through those fields or through the constructor.
 */
#include "game/gameplay/skills/SkillRestoringHealthInfo.h"

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT(SkillRestoringHealthInfo) {
  type.Base<BaseSkillInfo>();
  // A restore value is a fraction from 0 to 1, so a quarter of the health is written 0.25, not 25.
  type.Field("restorePercentOnLevel1", &SkillRestoringHealthInfo::restorePercentOnLevel1_, Engine::NumberRange::Between(0, 1));
  type.Field("timeoutOnLevel1", &SkillRestoringHealthInfo::timeoutOnLevel1_, Engine::NumberRange::Positive());
  type.Field("restorePercentOnLevel2", &SkillRestoringHealthInfo::restorePercentOnLevel2_, Engine::NumberRange::Between(0, 1));
  type.Field("timeoutOnLevel2", &SkillRestoringHealthInfo::timeoutOnLevel2_, Engine::NumberRange::Positive());
  type.Field("restorePercentOnLevel3", &SkillRestoringHealthInfo::restorePercentOnLevel3_, Engine::NumberRange::Between(0, 1));
  type.Field("timeoutOnLevel3", &SkillRestoringHealthInfo::timeoutOnLevel3_, Engine::NumberRange::Positive());
}

// The arguments are stored as given; the ranges belong to the field registrations above.
SkillRestoringHealthInfo::SkillRestoringHealthInfo(float restorePercentOnLevel1, float timeoutOnLevel1,
                                                   float restorePercentOnLevel2, float timeoutOnLevel2,
                                                   float restorePercentOnLevel3, float timeoutOnLevel3)
    : restorePercentOnLevel1_(restorePercentOnLevel1),
      timeoutOnLevel1_(timeoutOnLevel1),
      restorePercentOnLevel2_(restorePercentOnLevel2),
      timeoutOnLevel2_(timeoutOnLevel2),
      restorePercentOnLevel3_(restorePercentOnLevel3),
      timeoutOnLevel3_(timeoutOnLevel3) {}

std::string SkillRestoringHealthInfo::ArrayItemNameDefault() const { return "SkillRestoringHealthInfo"; }

}  // namespace Corvane::Gameplay::Skills
