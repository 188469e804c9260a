#pragma once
// SkillIconsConfig: one icon per skill type, shown on the skill popup's buttons (a type without
// one keeps the template's picture); the content check (--validate) reports the skill types left
// without one.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/ui/Sprite.h"
#include "game/config/SkillIcon.h"
#include "game/gameplay/skills/SkillType.h"

namespace Corvane::Configuration {

class SkillIconsConfig {
  ENGINE_REFLECTED(SkillIconsConfig);

 public:
  SkillIconsConfig() = default;
  explicit SkillIconsConfig(std::vector<SkillIcon> icons);

  const std::vector<SkillIcon>& Icons() const { return icons_; }
  // The icon of the first entry for the type, or nullptr when the type has none.
  const Engine::Sprite* FindIcon(Gameplay::Skills::SkillType type) const;

  // --- content check ---
  // The skill types without an entry, in enumeration order.
  std::vector<Gameplay::Skills::SkillType> SkillTypesWithoutIcon() const;
  // Under --validate: logs a warning for each skill type without an icon.
  void OnCheckContent() const;

 private:
  std::vector<SkillIcon> icons_;
};

}  // namespace Corvane::Configuration
