/*
 * Registers the double shot's record and gives its list label; it adds no fields to those of
 * ShotPatternInfo.
 */
#include "game/gameplay/skills/SkillDoubleShotInfo.h"

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT(SkillDoubleShotInfo) { type.Base<ShotPatternInfo>(); }

std::string SkillDoubleShotInfo::ArrayItemNameDefault() const { return "SkillDoubleShotInfo"; }

}  // namespace Corvane::Gameplay::Skills
