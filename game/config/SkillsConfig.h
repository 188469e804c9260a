#pragma once
// SkillsConfig: the skills of a level run — how likely the offer is to draw each skill type,
// and the per-level values of each kind of skill. Every skill type, Dummy included, needs a
// weight; every kind of skill the factory creates (all but Dummy) needs its info record. The
// content check (--validate) reports what is missing or listed twice; a running game does not.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/Reflection.h"
#include "game/config/SkillTypeWeight.h"
#include "game/gameplay/skills/BaseSkillInfo.h"
#include "game/gameplay/skills/SkillType.h"

namespace Corvane::Configuration {

class SkillsConfig {
  ENGINE_REFLECTED(SkillsConfig);

 public:
  SkillsConfig() = default;
  SkillsConfig(std::vector<SkillTypeWeight> skillTypeWeights,
               std::vector<std::shared_ptr<const Gameplay::Skills::BaseSkillInfo>> skills);

  // The first record in `skills` that is a T (or derives from it). Throws
  // Engine::InvalidOperationError when there is none.
  template <class T>
  std::shared_ptr<const T> GetSkillConfig() const {
    for (const auto& skill : skills_)
      if (auto found = std::dynamic_pointer_cast<const T>(skill)) return found;
    ThrowNoSkillConfig(typeid(T));
  }

  // The weight of the first entry for the type. Throws Engine::InvalidOperationError when the
  // type has none.
  int GetWeight(Gameplay::Skills::SkillType skillType) const;

  const std::vector<std::shared_ptr<const Gameplay::Skills::BaseSkillInfo>>& AllSkills() const { return skills_; }
  const std::vector<SkillTypeWeight>& SkillTypeWeights() const { return skillTypeWeights_; }

  // --- content check ---
  // The info record classes listed more than once (null entries aside), each once, in the order
  // of their first repetition. Only the first record of a class is ever used.
  std::vector<std::string> DuplicateSkillInfoTypes() const;
  // The skill types without a weight entry, in enumeration order. The offer fails on them.
  std::vector<Gameplay::Skills::SkillType> SkillTypesWithoutWeight() const;
  // The skill types whose info record is missing, in enumeration order. Creating one fails.
  std::vector<Gameplay::Skills::SkillType> SkillTypesWithoutInfo() const;
  // Under --validate: logs a missing weight or record as an error and a repeated record as a
  // warning.
  void OnCheckContent() const;

 private:
  [[noreturn]] static void ThrowNoSkillConfig(const std::type_info& type);

  std::vector<SkillTypeWeight> skillTypeWeights_;
  std::vector<std::shared_ptr<const Gameplay::Skills::BaseSkillInfo>> skills_;
};

}  // namespace Corvane::Configuration
