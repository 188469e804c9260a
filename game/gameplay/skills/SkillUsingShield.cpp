/*
 * Reads the shield's up time and reload time for the current level from its record; the up/down
 * flag plays no part in either.
 */
#include "game/gameplay/skills/SkillUsingShield.h"

#include <array>

#include "engine/core/Errors.h"

namespace Corvane::Gameplay::Skills {

SkillUsingShield::SkillUsingShield(std::shared_ptr<const SkillUsingShieldInfo> info) : info_(std::move(info)) {
  if (!info_) throw Engine::ArgumentError("SkillUsingShield needs its SkillUsingShieldInfo");
}

float SkillUsingShield::ShieldDurationMultiplier() const {
  // Gives a time in seconds, despite the method's name, with the values in level order.
  return GetValueByLevel(
      std::array{info_->ShieldDurationLevel1(), info_->ShieldDurationLevel2(), info_->ShieldDurationLevel3()});
}

float SkillUsingShield::TimeForShieldReloadMultiplier() const {
  return GetValueByLevel(std::array{info_->TimeForShieldReloadOnLevel1(), info_->TimeForShieldReloadOnLevel2(),
                                    info_->TimeForShieldReloadOnLevel3()});
}

}  // namespace Corvane::Gameplay::Skills
