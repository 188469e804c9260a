#pragma once
// SkillIcon: how one skill type shows on the skill cards: its picture, its title and a one-line
// effect for each level it can reach ("Damage +20%", "Two more bolts, sideways"). The type stays
// the key; a card without a title falls back to the type's name. Listed under its type's name.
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
  const std::string& Title() const { return title_; }
  // The effect line of the card that offers level `level` (1 to 3); empty when none is given.
  const std::string& EffectOnLevel(int level) const;
  void SetTexts(std::string title, std::string level1, std::string level2, std::string level3) {
    title_ = std::move(title);
    effectOnLevel1_ = std::move(level1);
    effectOnLevel2_ = std::move(level2);
    effectOnLevel3_ = std::move(level3);
  }

  std::string ArrayItemNameDefault() const override;

 private:
  Gameplay::Skills::SkillType type_{};  // 0 names no skill
  Engine::Sprite icon_;
  std::string title_;
  std::string effectOnLevel1_;
  std::string effectOnLevel2_;
  std::string effectOnLevel3_;
};

}  // namespace Corvane::Configuration
