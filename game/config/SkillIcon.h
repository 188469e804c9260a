#pragma once
// SkillIcon: the picture of one skill type for the skill buttons. Listed under its type's name.
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/ui/Sprite.h"
#include "game/gameplay/skills/SkillType.h"
#include "game/utils/SerializableItemWithName.h"

namespace Corvane::Configuration {

class SkillIcon : public Utils::SerializableItemWithName {
  ENGINE_REFLECTED(SkillIcon);

 public:
  SkillIcon() = default;
  SkillIcon(Gameplay::Skills::SkillType type, Engine::Sprite icon);

  Gameplay::Skills::SkillType Type() const { return type_; }
  const Engine::Sprite& Icon() const { return icon_; }

  std::string ArrayItemNameDefault() const override;

 private:
  Gameplay::Skills::SkillType type_{};  // 0 names no skill
  Engine::Sprite icon_;
};

}  // namespace Corvane::Configuration
