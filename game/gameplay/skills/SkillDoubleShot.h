#pragma once
// SkillDoubleShot: the double shot pattern: a second bolt beside the hand's own, and more with each
// level. The counts per level, the angle and the spacing come from its record (ShotPatternInfo). It
// stands for the DoubleBurstLauncher.
#include <memory>
#include <string_view>

#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/IDoubleShotMultiplier.h"
#include "game/gameplay/skills/SkillDoubleShotInfo.h"

namespace Corvane::Gameplay::Skills {

class SkillDoubleShot : public BaseSkill, public IDoubleShotMultiplier {
 public:
  static constexpr std::string_view LAUNCHER_TYPE = "DoubleBurstLauncher";

  // Throws Engine::ArgumentError when the record is missing.
  explicit SkillDoubleShot(std::shared_ptr<const SkillDoubleShotInfo> info);

  SkillType Type() const override { return SkillType::DoubleShot; }
  int MaxLevel() const override { return 3; }

  std::string_view LauncherType() const override { return LAUNCHER_TYPE; }
  void AddBolts(ExtraBoltList& bolts) const override { info_->AddBolts(Level(), bolts); }

 private:
  std::shared_ptr<const SkillDoubleShotInfo> info_;
};

}  // namespace Corvane::Gameplay::Skills
