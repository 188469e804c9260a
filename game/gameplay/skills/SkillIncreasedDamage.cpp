/*
 * Turns the damage record's three values into the one for the skill's current level.
 */
#include "game/gameplay/skills/SkillIncreasedDamage.h"

#include <array>

#include "engine/core/Errors.h"

namespace Corvane::Gameplay::Skills {

SkillIncreasedDamage::SkillIncreasedDamage(std::shared_ptr<const SkillIncreasedDamageInfo> info)
    : info_(std::move(info)) {
  if (!info_) throw Engine::ArgumentError("SkillIncreasedDamage needs its SkillIncreasedDamageInfo");
}

float SkillIncreasedDamage::DamageMultiplier() const {
  // Array position stands for level, so the values must stay in ascending level order, one per
  // level up to MaxLevel.
  return GetValueByLevel(std::array{info_->IncreaseDamagePercentOnLevel1(), info_->IncreaseDamagePercentOnLevel2(),
                                    info_->IncreaseDamagePercentOnLevel3()});
}

}  // namespace Corvane::Gameplay::Skills
