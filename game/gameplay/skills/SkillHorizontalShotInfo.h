#pragma once
// SkillHorizontalShotInfo: the record of the horizontal shot skill. The skill has no numbers, but
// the factory still hands each new one its record, so the config needs one all the same.
#include <string>

#include "game/gameplay/skills/BaseSkillInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillHorizontalShotInfo : public BaseSkillInfo {
  ENGINE_REFLECTED(SkillHorizontalShotInfo);

 public:
  SkillHorizontalShotInfo() = default;

  std::string ArrayItemNameDefault() const override;
};

}  // namespace Corvane::Gameplay::Skills
