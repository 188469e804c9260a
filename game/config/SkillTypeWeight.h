#pragma once
// SkillTypeWeight: how likely the skill offer is to draw one skill type, against the others
// still in the draw. A weight of 0 keeps a type out of the offer unless it heads the list of
// remaining candidates and the draw lands on 0. Listed under its type's name.
#include <string>

#include "engine/assets/Reflection.h"
#include "game/gameplay/skills/SkillType.h"
#include "game/utils/SerializableItemWithName.h"

namespace Corvane::Configuration {

class SkillTypeWeight : public Utils::SerializableItemWithName {
  ENGINE_REFLECTED(SkillTypeWeight);

 public:
  SkillTypeWeight() = default;
  // Throws Engine::ArgumentOutOfRangeError for a negative weight.
  SkillTypeWeight(Gameplay::Skills::SkillType skillType, int weight);

  Gameplay::Skills::SkillType SkillType() const { return skillType_; }
  int Weight() const { return weight_; }

  std::string ArrayItemNameDefault() const override;
  // Rejects a negative weight when the record is read from content.
  void OnCheckContent() const;

 private:
  Gameplay::Skills::SkillType skillType_{};  // 0 names no skill, so a record that leaves it out counts for none
  int weight_ = 0;
};

}  // namespace Corvane::Configuration
