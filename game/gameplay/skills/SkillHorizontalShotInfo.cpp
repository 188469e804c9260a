/*
 * Registers the sideways shot's record and gives its list label; it adds no fields to those of
 * ShotPatternInfo.
 */
#include "game/gameplay/skills/SkillHorizontalShotInfo.h"

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT(SkillHorizontalShotInfo) { type.Base<ShotPatternInfo>(); }

std::string SkillHorizontalShotInfo::ArrayItemNameDefault() const { return "SkillHorizontalShotInfo"; }

}  // namespace Corvane::Gameplay::Skills
