/*
 * Picks the bullet speed and shot-rate fractions for the current level out of one shared record,
 * each through its own three-value array.
 */
#include "game/gameplay/skills/SkillIncreasedFireRate.h"

#include <array>

#include "engine/core/Errors.h"

namespace Corvane::Gameplay::Skills {

SkillIncreasedFireRate::SkillIncreasedFireRate(std::shared_ptr<const SkillIncreasedFireRateInfo> info)
    : info_(std::move(info)) {
  if (!info_) throw Engine::ArgumentError("SkillIncreasedFireRate needs its SkillIncreasedFireRateInfo");
}

float SkillIncreasedFireRate::BulletSpeedMultiplier() const {
  // The record alternates the two kinds of value, so each array gathers just its own kind, in
  // level order.
  return GetValueByLevel(std::array{info_->IncreaseBulletSpeedPercentOnLevel1(),
                                    info_->IncreaseBulletSpeedPercentOnLevel2(),
                                    info_->IncreaseBulletSpeedPercentOnLevel3()});
}

float SkillIncreasedFireRate::ShotsSpeedMultiplier() const {
  // Three entries match MaxLevel; a further level would need a further value here and in the
  // record.
  return GetValueByLevel(std::array{info_->IncreaseShotsSpeedPercentOnLevel1(),
                                    info_->IncreaseShotsSpeedPercentOnLevel2(),
                                    info_->IncreaseShotsSpeedPercentOnLevel3()});
}

}  // namespace Corvane::Gameplay::Skills
