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
  for (const auto& entry : icons_)
    if (entry.Type() == type) return &entry.Icon();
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
}

}  // namespace Corvane::Configuration
