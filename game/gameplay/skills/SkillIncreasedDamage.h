#pragma once
// SkillIncreasedDamage: makes the character's shots hit harder, by the fraction its info record
// gives for the current level.
#include <memory>

#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/IDamageMultiplier.h"
#include "game/gameplay/skills/SkillIncreasedDamageInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillIncreasedDamage : public BaseSkill, public IDamageMultiplier {
 public:
  // Throws Engine::ArgumentError when the record is missing.
  explicit SkillIncreasedDamage(std::shared_ptr<const SkillIncreasedDamageInfo> info);

  SkillType Type() const override { return SkillType::IncreasedDamage; }
  int MaxLevel() const override { return 3; }

  float DamageMultiplier() const override;

 private:
  std::shared_ptr<const SkillIncreasedDamageInfo> info_;
};

}  // namespace Corvane::Gameplay::Skills
