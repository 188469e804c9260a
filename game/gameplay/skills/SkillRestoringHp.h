#pragma once
// SkillRestoringHp: health restoring, kept as data only. It is not a BaseSkill and has no
// SkillType, so the offer never lists it and the factory never makes one; the record stays in
// the config so its values are at hand should the skill ever be offered.
#include <memory>

#include "game/gameplay/skills/SkillRestoringHealthInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillRestoringHp {
 public:
  // Throws Engine::ArgumentError when the record is missing.
  explicit SkillRestoringHp(std::shared_ptr<const SkillRestoringHealthInfo> info);

  const SkillRestoringHealthInfo& Info() const { return *info_; }

 private:
  std::shared_ptr<const SkillRestoringHealthInfo> info_;
};

}  // namespace Corvane::Gameplay::Skills
