#pragma once
// SkillDiagonalShotInfo: the record of the diagonal shot skill: pairs of bolts at plus and minus 45
// degrees. (ShotPatternInfo has the fields and the layout; a record the content leaves empty adds
// 1, 2 and 3 of them on levels 1 to 3).
#include <string>

#include "game/gameplay/skills/ShotPatternInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillDiagonalShotInfo : public ShotPatternInfo {
  ENGINE_REFLECTED(SkillDiagonalShotInfo);

 public:
  static constexpr float DEFAULT_ANGLE = 45.0f;
  SkillDiagonalShotInfo() : ShotPatternInfo(DEFAULT_ANGLE) {}

  std::string ArrayItemNameDefault() const override;
};

}  // namespace Corvane::Gameplay::Skills
