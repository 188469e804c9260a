#pragma once
// SkillDiagonalShot: the diagonal shot pattern: bolts at plus and minus 45 degrees, and a further
// pair with each level. The counts per level, the angle and the spacing come from its record
// (ShotPatternInfo). It stands for the DiagonalBurstLauncher.
#include <memory>
#include <string_view>

#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/IDiagonalShotMultiplier.h"
#include "game/gameplay/skills/SkillDiagonalShotInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillDiagonalShot : public BaseSkill, public IDiagonalShotMultiplier {
 public:
  static constexpr std::string_view LAUNCHER_TYPE = "DiagonalBurstLauncher";

  // Throws Engine::ArgumentError when the record is missing.
  explicit SkillDiagonalShot(std::shared_ptr<const SkillDiagonalShotInfo> info);

  SkillType Type() const override { return SkillType::DiagonalShot; }
  int MaxLevel() const override { return 3; }

  std::string_view LauncherType() const override { return LAUNCHER_TYPE; }
  void AddBolts(ExtraBoltList& bolts) const override { info_->AddBolts(Level(), bolts); }

 private:
  std::shared_ptr<const SkillDiagonalShotInfo> info_;
};

}  // namespace Corvane::Gameplay::Skills
