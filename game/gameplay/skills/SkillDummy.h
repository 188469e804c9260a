#pragma once
// SkillDummy: a skill that does nothing. It fills an offer with a harmless choice; the character
// keeps it among its skills and nothing else happens.
#include "game/gameplay/skills/BaseSkill.h"

namespace Corvane::Gameplay::Skills {

class SkillDummy : public BaseSkill {
 public:
  SkillDummy() = default;

  SkillType Type() const override { return SkillType::Dummy; }
  int MaxLevel() const override { return 3; }
};

}  // namespace Corvane::Gameplay::Skills
