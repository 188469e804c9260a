/*
 * Searches the card entries by skill type and, during validation, warns about gaps in them. Both
 * lookups share one linear search in which the first entry for a type wins, and the check goes
 * through the same lookups, so it judges the entry they return.
 */
#include "game/config/SkillIconsConfig.h"

#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Corvane::Configuration {

using Gameplay::Skills::SkillType;

ENGINE_REFLECT(SkillIconsConfig) { type.Field("icons", &SkillIconsConfig::icons_); }

SkillIconsConfig::SkillIconsConfig(std::vector<SkillIcon> icons) : icons_(std::move(icons)) {}

const Engine::Sprite* SkillIconsConfig::FindIcon(SkillType type) const {
  const SkillIcon* entry = FindEntry(type);
  // Points into icons_, so the result lives no longer than this config's list. Only a missing
  // entry gives nullptr; an entry's sprite is not looked at.
  return entry != nullptr ? &entry->Icon() : nullptr;
}

const SkillIcon* SkillIconsConfig::FindEntry(SkillType type) const {
  for (const auto& entry : icons_)
    if (entry.Type() == type) return &entry;
  return nullptr;
}

std::vector<SkillType> SkillIconsConfig::SkillTypesWithoutIcon() const {
  std::vector<SkillType> missing;
  for (SkillType type : Gameplay::Skills::ALL_SKILL_TYPES)
    if (FindIcon(type) == nullptr) missing.push_back(type);
  return missing;
}

void SkillIconsConfig::OnCheckContent() const {
  if (!Engine::Assets::IsValidating()) return;
  for (SkillType type : SkillTypesWithoutIcon())
    Engine::Log::Warning(Engine::Format("SkillIconsConfig: the skill type {0} has no icon", SkillTypeName(type)));
  // The dummy is never offered in play; every other card needs words a player can read.
  for (SkillType type : Gameplay::Skills::ALL_SKILL_TYPES) {
    const SkillIcon* entry = FindEntry(type);
    // A type without an entry was already reported by the loop above, and skipping it here keeps
    // the null pointer from being read. The dummy is spared only the text warnings, not the icon
    // one.
    if (entry == nullptr || type == SkillType::Dummy) continue;
    if (entry->Title().empty())
      Engine::Log::Warning(Engine::Format("SkillIconsConfig: the skill type {0} has no title; its card shows the type name",
                                          SkillTypeName(type)));
    for (int level = 1; level <= 3; ++level)
      if (entry->EffectOnLevel(level).empty())
        Engine::Log::Warning(Engine::Format("SkillIconsConfig: the skill type {0} has no effect line for level {1}",
                                            SkillTypeName(type), level));
  }
}

}  // namespace Corvane::Configuration
