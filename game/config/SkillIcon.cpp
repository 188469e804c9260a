/*
 * Ties a skill card's content fields to the record and picks its effect line by level. Its name in
 * lists comes from the skill type, so entries need no name of their own for that default.
 */
#include "game/config/SkillIcon.h"

#include <utility>

namespace Corvane::Configuration {

ENGINE_REFLECT(SkillIcon) {
  type.Field("itemName", &SkillIcon::itemName);
  type.Field("type", &SkillIcon::type_);
  type.Field("icon", &SkillIcon::icon_);
  type.Field("title", &SkillIcon::title_);
  type.Field("effectOnLevel1", &SkillIcon::effectOnLevel1_);
  type.Field("effectOnLevel2", &SkillIcon::effectOnLevel2_);
  type.Field("effectOnLevel3", &SkillIcon::effectOnLevel3_);
}

const std::string& SkillIcon::EffectOnLevel(int level) const {
  // Static because the method returns a reference: a local string would be gone by the time the
  // caller reads it.
  static const std::string NONE;
  if (level == 1) return effectOnLevel1_;
  if (level == 2) return effectOnLevel2_;
  if (level == 3) return effectOnLevel3_;
  return NONE;
}

SkillIcon::SkillIcon(Gameplay::Skills::SkillType type, Engine::Sprite icon) : type_(type), icon_(std::move(icon)) {}

std::string SkillIcon::ArrayItemNameDefault() const { return Gameplay::Skills::SkillTypeName(type_); }

}  // namespace Corvane::Configuration
