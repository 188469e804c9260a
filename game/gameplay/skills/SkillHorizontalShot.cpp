/*
 * Holds the constructor of the horizontal shot skill, which refuses a missing record.
 */
#include "game/gameplay/skills/SkillHorizontalShot.h"

#include "engine/core/Errors.h"

namespace Corvane::Gameplay::Skills {

SkillHorizontalShot::SkillHorizontalShot(std::shared_ptr<const SkillHorizontalShotInfo> info) : info_(std::move(info)) {
  // Tests the member, because the parameter was moved from.
  if (!info_) throw Engine::ArgumentError("SkillHorizontalShot needs its SkillHorizontalShotInfo");
}

}  // namespace Corvane::Gameplay::Skills
