#pragma once
// SkillUsingShieldInfo: the values of the shield skill, per level the seconds the shield stays
// up and the seconds it stays down before it comes up again.
#include <string>

#include "game/gameplay/skills/BaseSkillInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillUsingShieldInfo : public BaseSkillInfo {
  ENGINE_REFLECTED(SkillUsingShieldInfo);

 public:
  SkillUsingShieldInfo() = default;
  // The values in field order.
  SkillUsingShieldInfo(float shieldDurationLevel1, float timeForShieldReloadOnLevel1, float shieldDurationLevel2,
                       float timeForShieldReloadOnLevel2, float shieldDurationLevel3,
                       float timeForShieldReloadOnLevel3);

  std::string ArrayItemNameDefault() const override;

  float ShieldDurationLevel1() const { return shieldDurationLevel1_; }
  float TimeForShieldReloadOnLevel1() const { return timeForShieldReloadOnLevel1_; }
  float ShieldDurationLevel2() const { return shieldDurationLevel2_; }
  float TimeForShieldReloadOnLevel2() const { return timeForShieldReloadOnLevel2_; }
  float ShieldDurationLevel3() const { return shieldDurationLevel3_; }
  float TimeForShieldReloadOnLevel3() const { return timeForShieldReloadOnLevel3_; }

 private:
  float shieldDurationLevel1_ = 0.0f;
  float timeForShieldReloadOnLevel1_ = 0.0f;
  float shieldDurationLevel2_ = 0.0f;
  float timeForShieldReloadOnLevel2_ = 0.0f;
  float shieldDurationLevel3_ = 0.0f;
  float timeForShieldReloadOnLevel3_ = 0.0f;
};

}  // namespace Corvane::Gameplay::Skills
