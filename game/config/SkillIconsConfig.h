#pragma once
// SkillIconsConfig: one entry per skill type for the skill popup's cards: the icon (a type
// without one keeps the template's picture), the title and the effect line per level. The
// content check (--validate) reports the skill types left without an icon, and those whose
// entry has no title or misses the effect line of a level.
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
  // The first entry for the type (icon and card texts), or nullptr.
  const SkillIcon* FindEntry(Gameplay::Skills::SkillType type) const;

  // --- content check ---
  // The skill types without an entry, in enumeration order.
  std::vector<Gameplay::Skills::SkillType> SkillTypesWithoutIcon() const;
  // Under --validate: logs a warning for each skill type without an icon.
  void OnCheckContent() const;

 private:
  std::vector<SkillIcon> icons_;
};

}  // namespace Corvane::Configuration
