/*
 * Holds what the fire-rate skill adds at each level, as two values per level: one for bullet speed
 * and one for shot rate. The values can be set through the reflected fields or passed together to
 * the constructor, and both ways end in the same six members.
 */
#include "game/gameplay/skills/SkillIncreasedFireRateInfo.h"

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT(SkillIncreasedFireRateInfo) {
  type.Base<BaseSkillInfo>();
  // Fields are registered level by level, bullet speed before shot rate, in the same order as the
  // constructor's parameters. Each value is a fraction in spite of the name, so 0.1 stands for 10
  // %.
  type.Field("increaseBulletSpeedPercentOnLevel1", &SkillIncreasedFireRateInfo::increaseBulletSpeedPercentOnLevel1_, Engine::NumberRange::NonNegative());
  type.Field("increaseShotsSpeedPercentOnLevel1", &SkillIncreasedFireRateInfo::increaseShotsSpeedPercentOnLevel1_, Engine::NumberRange::NonNegative());
  type.Field("increaseBulletSpeedPercentOnLevel2", &SkillIncreasedFireRateInfo::increaseBulletSpeedPercentOnLevel2_, Engine::NumberRange::NonNegative());
  type.Field("increaseShotsSpeedPercentOnLevel2", &SkillIncreasedFireRateInfo::increaseShotsSpeedPercentOnLevel2_, Engine::NumberRange::NonNegative());
  type.Field("increaseBulletSpeedPercentOnLevel3", &SkillIncreasedFireRateInfo::increaseBulletSpeedPercentOnLevel3_, Engine::NumberRange::NonNegative());
  type.Field("increaseShotsSpeedPercentOnLevel3", &SkillIncreasedFireRateInfo::increaseShotsSpeedPercentOnLevel3_, Engine::NumberRange::NonNegative());
}

// The arguments alternate between the two values instead of listing one kind first: 0.1, 0.2, 0.3,
// 0.4, 0.5, 0.6 gives level 2 a bullet speed of 0.3 and a shot rate of 0.4. No range is checked
// here.
SkillIncreasedFireRateInfo::SkillIncreasedFireRateInfo(float increaseBulletSpeedPercentOnLevel1,
                                                       float increaseShotsSpeedPercentOnLevel1,
                                                       float increaseBulletSpeedPercentOnLevel2,
                                                       float increaseShotsSpeedPercentOnLevel2,
                                                       float increaseBulletSpeedPercentOnLevel3,
                                                       float increaseShotsSpeedPercentOnLevel3)
    : increaseBulletSpeedPercentOnLevel1_(increaseBulletSpeedPercentOnLevel1),
      increaseShotsSpeedPercentOnLevel1_(increaseShotsSpeedPercentOnLevel1),
      increaseBulletSpeedPercentOnLevel2_(increaseBulletSpeedPercentOnLevel2),
      increaseShotsSpeedPercentOnLevel2_(increaseShotsSpeedPercentOnLevel2),
      increaseBulletSpeedPercentOnLevel3_(increaseBulletSpeedPercentOnLevel3),
      increaseShotsSpeedPercentOnLevel3_(increaseShotsSpeedPercentOnLevel3) {}

// The label is a literal that repeats the class name, so renaming the class means changing it by
// hand.
std::string SkillIncreasedFireRateInfo::ArrayItemNameDefault() const { return "SkillIncreasedFireRateInfo"; }

}  // namespace Corvane::Gameplay::Skills
