#pragma once
// SkillFactory: the skill offer of one level run, and the maker of new skills. An offer lists
// every skill the character could take next — each type it has not taken yet, at level 1, then
// each of its skills below the top level, at its current level — and draws the asked number of
// them without repetition, each draw weighted by the types' weights in the SkillsConfig, from
// the engine's random generator (so a seeded run offers the same skills again).
//
// The factory keeps no state of its own: every call reads the character's skills afresh.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/config/SkillsConfig.h"
#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/BaseSkillInfo.h"
#include "game/gameplay/skills/SkillOfferData.h"
#include "game/gameplay/skills/SkillType.h"

namespace Corvane::Gameplay::Characters {
class Character;
}

namespace Corvane::Gameplay::Skills {

class SkillFactory {
 public:
  // Answers the character's applied skills, in the order they were applied.
  using AppliedSkillsSource = std::function<const AppliedSkillList&()>;

  // Throws Engine::ArgumentError when the config or the source is missing.
  SkillFactory(std::shared_ptr<const Configuration::SkillsConfig> config, AppliedSkillsSource appliedSkills);

  // The level run's factory, over the character it instantiated: the skills are read through
  // the character's handle, so a character destroyed meanwhile fails with
  // Engine::NullReferenceError instead of touching freed memory. Throws Engine::ArgumentError
  // when the config or the character is missing.
  SkillFactory(std::shared_ptr<const Configuration::SkillsConfig> skillsConfig,
               Engine::Ref<Characters::Character> character);

  // `countSkills` entries: distinct skills drawn by weight, then empty entries once no
  // candidate is left. Throws Engine::InvalidOperationError when a candidate's type has no
  // weight, Engine::ArgumentOutOfRangeError for a negative count, Engine::OverflowError when
  // the weights add up past the largest int.
  std::vector<SkillOfferData> GetRandomSkills(int countSkills) const;

  // The candidates of an offer, in offer order: the types not taken yet at level 1, in
  // enumeration order, then the taken skills below their top level, in the order taken.
  std::vector<SkillOfferData> AvailableSkills() const;

  // A new skill of the type, at level 1, over its info record. Throws
  // Engine::InvalidOperationError when the config has no record for it and
  // Engine::NotSupportedError for a value that names no skill.
  std::shared_ptr<BaseSkill> CreateSkill(SkillType type) const;

  // The skill type of an info record. Only the damage record is mapped; any other throws
  // Engine::NotSupportedError.
  static SkillType SkillInfo2SkillType(const BaseSkillInfo& skillInfo);

 private:
  std::shared_ptr<const Configuration::SkillsConfig> config_;
  AppliedSkillsSource appliedSkills_;
};

}  // namespace Corvane::Gameplay::Skills
