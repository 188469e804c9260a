#pragma once
// SkillUsingShield: a shield that comes up for a while, drops, and comes up again after a reload.
// The skill supplies the timings for its level and carries the up/down flag; the on/off cycle
// itself runs in the character, through its StatsMultiplier.
#include <memory>

#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/IShieldMultiplier.h"
#include "game/gameplay/skills/SkillUsingShieldInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillUsingShield : public BaseSkill, public IShieldMultiplier {
 public:
  // Throws Engine::ArgumentError when the record is missing.
  explicit SkillUsingShield(std::shared_ptr<const SkillUsingShieldInfo> info);

  SkillType Type() const override { return SkillType::Shield; }
  int MaxLevel() const override { return 3; }

  // Seconds, for the current level.
  float ShieldDurationMultiplier() const override;
  float TimeForShieldReloadMultiplier() const override;
  bool ShieldIsActiveMultiplier() const override { return shieldIsActive_; }
  void SetShieldIsActiveMultiplier(bool active) override { shieldIsActive_ = active; }

 private:
  std::shared_ptr<const SkillUsingShieldInfo> info_;
  bool shieldIsActive_ = false;
};

}  // namespace Corvane::Gameplay::Skills
