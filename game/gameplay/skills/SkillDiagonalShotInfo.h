#pragma once
// SkillDiagonalShotInfo: the record of the diagonal shot skill. The skill has no numbers, but
// the factory still hands each new one its record, so the config needs one all the same.
#include <string>

#include "game/gameplay/skills/BaseSkillInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillDiagonalShotInfo : public BaseSkillInfo {
  ENGINE_REFLECTED(SkillDiagonalShotInfo);

 public:
  SkillDiagonalShotInfo() = default;

  std::string ArrayItemNameDefault() const override;
};

}  // namespace Corvane::Gameplay::Skills
