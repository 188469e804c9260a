#pragma once
// SkillOfferData: one entry of a skill offer — the skill type and the level it is offered at (1
// for a skill the character does not have yet, else the level it has now). The empty entry,
// type 0 and level 0, fills the places of an offer that ran out of skills.
#include "game/gameplay/skills/SkillType.h"

namespace Corvane::Gameplay::Skills {

struct SkillOfferData {
  SkillType type{};
  int level = 0;

  bool IsEmpty() const { return type == SkillType{} && level == 0; }
  bool operator==(const SkillOfferData&) const = default;
};

}  // namespace Corvane::Gameplay::Skills
