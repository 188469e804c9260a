#pragma once
// SkillRestoringHealthInfo: the values of health restoring, per level the fraction of health
// given back and the seconds between two restores. Kept as data only: health restoring is
// never offered (see SkillRestoringHp).
#include <string>

#include "game/gameplay/skills/BaseSkillInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillRestoringHealthInfo : public BaseSkillInfo {
  ENGINE_REFLECTED(SkillRestoringHealthInfo);

 public:
  SkillRestoringHealthInfo() = default;
  // The values in field order.
  SkillRestoringHealthInfo(float restorePercentOnLevel1, float timeoutOnLevel1, float restorePercentOnLevel2,
                           float timeoutOnLevel2, float restorePercentOnLevel3, float timeoutOnLevel3);

  std::string ArrayItemNameDefault() const override;

  float RestorePercentOnLevel1() const { return restorePercentOnLevel1_; }
  float TimeoutOnLevel1() const { return timeoutOnLevel1_; }
  float RestorePercentOnLevel2() const { return restorePercentOnLevel2_; }
  float TimeoutOnLevel2() const { return timeoutOnLevel2_; }
  float RestorePercentOnLevel3() const { return restorePercentOnLevel3_; }
  float TimeoutOnLevel3() const { return timeoutOnLevel3_; }

 private:
  float restorePercentOnLevel1_ = 0.0f;
  float timeoutOnLevel1_ = 0.0f;
  float restorePercentOnLevel2_ = 0.0f;
  float timeoutOnLevel2_ = 0.0f;
  float restorePercentOnLevel3_ = 0.0f;
  float timeoutOnLevel3_ = 0.0f;
};

}  // namespace Corvane::Gameplay::Skills
