#pragma once
// SkillHorizontalShot: the horizontal shot pattern. It stands for the HorizontalBurstLauncher and
// changes none of the character's numbers; its level only decides when it stops being
// offered.
#include <memory>
#include <string_view>

#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/IHorizontalShotMultiplier.h"
#include "game/gameplay/skills/SkillHorizontalShotInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillHorizontalShot : public BaseSkill, public IHorizontalShotMultiplier {
 public:
  static constexpr std::string_view LAUNCHER_TYPE = "HorizontalBurstLauncher";

  // Throws Engine::ArgumentError when the record is missing.
  explicit SkillHorizontalShot(std::shared_ptr<const SkillHorizontalShotInfo> info);

  SkillType Type() const override { return SkillType::HorizontalShot; }
  int MaxLevel() const override { return 3; }

  std::string_view LauncherType() const override { return LAUNCHER_TYPE; }

 private:
  std::shared_ptr<const SkillHorizontalShotInfo> info_;
};

}  // namespace Corvane::Gameplay::Skills
