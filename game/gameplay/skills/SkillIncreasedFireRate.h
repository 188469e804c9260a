#pragma once
// SkillIncreasedFireRate: the skill offered as "IncreasedBulletSpeed". It speeds up the
// character's bullets and raises its shot-rate bonus, by the fractions its info record gives for
// the current level.
#include <memory>

#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/IFireRateMultiplier.h"
#include "game/gameplay/skills/SkillIncreasedFireRateInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillIncreasedFireRate : public BaseSkill, public IFireRateMultiplier {
 public:
  // Throws Engine::ArgumentError when the record is missing.
  explicit SkillIncreasedFireRate(std::shared_ptr<const SkillIncreasedFireRateInfo> info);

  SkillType Type() const override { return SkillType::IncreasedBulletSpeed; }
  int MaxLevel() const override { return 3; }

  float BulletSpeedMultiplier() const override;
  float ShotsSpeedMultiplier() const override;

 private:
  std::shared_ptr<const SkillIncreasedFireRateInfo> info_;
};

}  // namespace Corvane::Gameplay::Skills
