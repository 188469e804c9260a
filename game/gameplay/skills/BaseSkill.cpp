/*
 * Looks up a skill's value for its current level and throws when the list is too short.
 */
#include "game/gameplay/skills/BaseSkill.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"

namespace Corvane::Gameplay::Skills {

float BaseSkill::GetValueByLevel(std::span<const float> arrayValueByLevel) const {
  // Levels count from 1: level 3 reads element 2, and level 4 of a three-value list throws, as
  // does any level of an empty list.
  const int index = level_ - 1;
  if (index < 0 || index >= static_cast<int>(arrayValueByLevel.size())) {
    throw Engine::IndexOutOfRangeError(Engine::Format("The skill {0} has no value for level {1} (it has {2} levels)",
                                                      SkillTypeName(Type()), level_, arrayValueByLevel.size()));
  }
  return arrayValueByLevel[static_cast<size_t>(index)];
}

}  // namespace Corvane::Gameplay::Skills
