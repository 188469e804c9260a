#pragma once
// SkillHorizontalShot: the horizontal shot pattern: a bolt to each side at 90 degrees, and a
// further pair with each level. The counts per level, the angle and the spacing come from its
// record (ShotPatternInfo). It stands for the HorizontalBurstLauncher.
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
  void AddBolts(ExtraBoltList& bolts) const override { info_->AddBolts(Level(), bolts); }

 private:
  std::shared_ptr<const SkillHorizontalShotInfo> info_;
};

}  // namespace Corvane::Gameplay::Skills
