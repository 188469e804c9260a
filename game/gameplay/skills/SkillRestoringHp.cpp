/*
 * Holds the constructor that takes the health restoring record.
 */
#include "game/gameplay/skills/SkillRestoringHp.h"

#include "engine/core/Errors.h"

namespace Corvane::Gameplay::Skills {

SkillRestoringHp::SkillRestoringHp(std::shared_ptr<const SkillRestoringHealthInfo> info) : info_(std::move(info)) {
  // Info() dereferences the pointer without a test and relies on this check.
  if (!info_) throw Engine::ArgumentError("SkillRestoringHp needs its SkillRestoringHealthInfo");
}

}  // namespace Corvane::Gameplay::Skills
