/*
 * Builds the skill around its shared record, refusing a null one.
 */
#include "game/gameplay/skills/SkillDoubleShot.h"

#include "engine/core/Errors.h"

namespace Corvane::Gameplay::Skills {

SkillDoubleShot::SkillDoubleShot(std::shared_ptr<const SkillDoubleShotInfo> info) : info_(std::move(info)) {
  // The parameter is already moved from, so the member is tested.
  if (!info_) throw Engine::ArgumentError("SkillDoubleShot needs its SkillDoubleShotInfo");
}

}  // namespace Corvane::Gameplay::Skills
