#pragma once
// BaseSkillInfo: the per-level values of one kind of skill, one record of each kind in the
// SkillsConfig's `skills` list. Content names the kind in "$type"; the list label of a record
// is the name of its class.
#include <string>

#include "engine/assets/Reflection.h"
#include "game/utils/SerializableItemWithName.h"

namespace Corvane::Gameplay::Skills {

class BaseSkillInfo : public Utils::SerializableItemWithName {
  ENGINE_REFLECTED(BaseSkillInfo);

 public:
  ~BaseSkillInfo() override = default;

 protected:
  BaseSkillInfo() = default;
  BaseSkillInfo(const BaseSkillInfo&) = default;
  BaseSkillInfo& operator=(const BaseSkillInfo&) = default;
};

}  // namespace Corvane::Gameplay::Skills
