#pragma once
// SkillHorizontalShotInfo: the record of the sideways shot skill: pairs of bolts to the left and
// the right. (ShotPatternInfo has the fields and the layout; a record the content leaves empty adds
// 1, 2 and 3 of them on levels 1 to 3).
#include <string>

#include "game/gameplay/skills/ShotPatternInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillHorizontalShotInfo : public ShotPatternInfo {
  ENGINE_REFLECTED(SkillHorizontalShotInfo);

 public:
  static constexpr float DEFAULT_ANGLE = 90.0f;
  SkillHorizontalShotInfo() : ShotPatternInfo(DEFAULT_ANGLE) {}

  std::string ArrayItemNameDefault() const override;
};

}  // namespace Corvane::Gameplay::Skills
