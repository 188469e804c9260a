#include "game/config/SkillTypeWeight.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"

namespace Corvane::Configuration {

ENGINE_REFLECT(SkillTypeWeight) {
  type.Field("itemName", &SkillTypeWeight::itemName);
  type.Field("skillType", &SkillTypeWeight::skillType_);
  type.Field("weight", &SkillTypeWeight::weight_, Engine::NumberRange::NonNegative());
}

SkillTypeWeight::SkillTypeWeight(Gameplay::Skills::SkillType skillType, int weight)
    : skillType_(skillType), weight_(weight) {
  OnCheckContent();
}

std::string SkillTypeWeight::ArrayItemNameDefault() const { return Gameplay::Skills::SkillTypeName(skillType_); }

void SkillTypeWeight::OnCheckContent() const {
  // The draw adds the weights up and picks below the sum; a negative weight would make it
  // pick outside the candidates.
  if (weight_ < 0)
    throw Engine::ArgumentOutOfRangeError("weight",
                                          Engine::Format("The weight of {0} is {1}; a skill weight is 0 or more.",
                                                         Gameplay::Skills::SkillTypeName(skillType_), weight_));
}

}  // namespace Corvane::Configuration
