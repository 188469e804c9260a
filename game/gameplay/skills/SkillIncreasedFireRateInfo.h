#pragma once
// SkillIncreasedFireRateInfo: the values of the bullet speed skill, per level the fraction
// added to the bullet speed factor and the one added to the shot-rate bonus.
#include <string>

#include "game/gameplay/skills/BaseSkillInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillIncreasedFireRateInfo : public BaseSkillInfo {
  ENGINE_REFLECTED(SkillIncreasedFireRateInfo);

 public:
  SkillIncreasedFireRateInfo() = default;
  // The values in field order.
  SkillIncreasedFireRateInfo(float increaseBulletSpeedPercentOnLevel1, float increaseShotsSpeedPercentOnLevel1,
                             float increaseBulletSpeedPercentOnLevel2, float increaseShotsSpeedPercentOnLevel2,
                             float increaseBulletSpeedPercentOnLevel3, float increaseShotsSpeedPercentOnLevel3);

  std::string ArrayItemNameDefault() const override;

  float IncreaseBulletSpeedPercentOnLevel1() const { return increaseBulletSpeedPercentOnLevel1_; }
  float IncreaseShotsSpeedPercentOnLevel1() const { return increaseShotsSpeedPercentOnLevel1_; }
  float IncreaseBulletSpeedPercentOnLevel2() const { return increaseBulletSpeedPercentOnLevel2_; }
  float IncreaseShotsSpeedPercentOnLevel2() const { return increaseShotsSpeedPercentOnLevel2_; }
  float IncreaseBulletSpeedPercentOnLevel3() const { return increaseBulletSpeedPercentOnLevel3_; }
  float IncreaseShotsSpeedPercentOnLevel3() const { return increaseShotsSpeedPercentOnLevel3_; }

 private:
  float increaseBulletSpeedPercentOnLevel1_ = 0.0f;
  float increaseShotsSpeedPercentOnLevel1_ = 0.0f;
  float increaseBulletSpeedPercentOnLevel2_ = 0.0f;
  float increaseShotsSpeedPercentOnLevel2_ = 0.0f;
  float increaseBulletSpeedPercentOnLevel3_ = 0.0f;
  float increaseShotsSpeedPercentOnLevel3_ = 0.0f;
};

}  // namespace Corvane::Gameplay::Skills
