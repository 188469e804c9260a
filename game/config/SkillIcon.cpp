/*
 * Describes one skill type's picture to the asset system and supplies the skill type's name as the
 * entry's default list name.
 */
#include "game/config/SkillIcon.h"

#include <utility>

namespace Corvane::Configuration {

ENGINE_REFLECT(SkillIcon) {
  type.Field("itemName", &SkillIcon::itemName);
  type.Field("type", &SkillIcon::type_);
  type.Field("icon", &SkillIcon::icon_);
}

SkillIcon::SkillIcon(Gameplay::Skills::SkillType type, Engine::Sprite icon) : type_(type), icon_(std::move(icon)) {}

std::string SkillIcon::ArrayItemNameDefault() const { return Gameplay::Skills::SkillTypeName(type_); }

}  // namespace Corvane::Configuration
