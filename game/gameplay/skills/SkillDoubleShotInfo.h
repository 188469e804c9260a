#pragma once
// SkillDoubleShotInfo: the record of the double shot skill. The skill has no numbers, but
// the factory still hands each new one its record, so the config needs one all the same.
#include <string>

#include "game/gameplay/skills/BaseSkillInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillDoubleShotInfo : public BaseSkillInfo {
  ENGINE_REFLECTED(SkillDoubleShotInfo);

 public:
  SkillDoubleShotInfo() = default;

  std::string ArrayItemNameDefault() const override;
};

}  // namespace Corvane::Gameplay::Skills
