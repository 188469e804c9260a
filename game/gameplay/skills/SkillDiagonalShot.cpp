/*
 * Builds the skill around a shared record that is never null afterwards.
 */
#include "game/gameplay/skills/SkillDiagonalShot.h"

#include "engine/core/Errors.h"

namespace Corvane::Gameplay::Skills {

SkillDiagonalShot::SkillDiagonalShot(std::shared_ptr<const SkillDiagonalShotInfo> info) : info_(std::move(info)) {
  // Tests the member because the move has emptied the parameter.
  if (!info_) throw Engine::ArgumentError("SkillDiagonalShot needs its SkillDiagonalShotInfo");
}

}  // namespace Corvane::Gameplay::Skills
