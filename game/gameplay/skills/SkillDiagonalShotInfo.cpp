/*
 * Registers the diagonal shot's record and gives its list label; it adds no fields to those of
 * ShotPatternInfo.
 */
#include "game/gameplay/skills/SkillDiagonalShotInfo.h"

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT(SkillDiagonalShotInfo) { type.Base<ShotPatternInfo>(); }

std::string SkillDiagonalShotInfo::ArrayItemNameDefault() const { return "SkillDiagonalShotInfo"; }

}  // namespace Corvane::Gameplay::Skills
