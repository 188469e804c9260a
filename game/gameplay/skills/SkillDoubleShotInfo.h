#pragma once
// SkillDoubleShotInfo: the record of the double shot skill: parallel bolts beside the hand's own.
// (ShotPatternInfo has the fields and the layout; a record the content leaves empty adds 1, 2
// and 3 of them on levels 1 to 3).
#include <string>

#include "game/gameplay/skills/ShotPatternInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillDoubleShotInfo : public ShotPatternInfo {
  ENGINE_REFLECTED(SkillDoubleShotInfo);

 public:
  static constexpr float DEFAULT_ANGLE = 0.0f;
  SkillDoubleShotInfo() : ShotPatternInfo(DEFAULT_ANGLE) {}

  std::string ArrayItemNameDefault() const override;
};

}  // namespace Corvane::Gameplay::Skills
