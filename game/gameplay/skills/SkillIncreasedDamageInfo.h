#pragma once
// SkillIncreasedDamageInfo: the values of the damage skill, per level the fraction added to
// the damage factor (0.2 makes shots deal 20 % more).
#include <string>

#include "game/gameplay/skills/BaseSkillInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillIncreasedDamageInfo : public BaseSkillInfo {
  ENGINE_REFLECTED(SkillIncreasedDamageInfo);

 public:
  SkillIncreasedDamageInfo() = default;
  // The values in field order.
  SkillIncreasedDamageInfo(float increaseDamagePercentOnLevel1, float increaseDamagePercentOnLevel2,
                           float increaseDamagePercentOnLevel3);

  std::string ArrayItemNameDefault() const override;

  float IncreaseDamagePercentOnLevel1() const { return increaseDamagePercentOnLevel1_; }
  float IncreaseDamagePercentOnLevel2() const { return increaseDamagePercentOnLevel2_; }
  float IncreaseDamagePercentOnLevel3() const { return increaseDamagePercentOnLevel3_; }

 private:
  float increaseDamagePercentOnLevel1_ = 0.0f;
  float increaseDamagePercentOnLevel2_ = 0.0f;
  float increaseDamagePercentOnLevel3_ = 0.0f;
};

}  // namespace Corvane::Gameplay::Skills
