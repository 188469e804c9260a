/*
 * Holds the skill weights and the info records of mixed classes, and answers lookups in both. A
 * lookup takes the first match and throws when there is none. The validation pass looks for the
 * same gaps ahead of time and logs them instead of throwing, so one run lists them together. Info
 * records are told apart by their run-time class, as they are held through a common base pointer.
 */
#include "game/config/SkillsConfig.h"

#include <algorithm>
#include <typeindex>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/gameplay/skills/SkillDiagonalShotInfo.h"
#include "game/gameplay/skills/SkillDoubleShotInfo.h"
#include "game/gameplay/skills/SkillHorizontalShotInfo.h"
#include "game/gameplay/skills/SkillIncreasedDamageInfo.h"
#include "game/gameplay/skills/SkillIncreasedFireRateInfo.h"
#include "game/gameplay/skills/SkillRestoringHealthInfo.h"
#include "game/gameplay/skills/SkillUsingShieldInfo.h"

namespace Corvane::Configuration {

using Gameplay::Skills::BaseSkillInfo;
using Gameplay::Skills::SkillType;

namespace {

template <class T>
bool IsA(const BaseSkillInfo& record) {
  // The pointer form of the cast yields null on a mismatch instead of throwing. It also accepts
  // classes derived from T, as GetSkillConfig does, so the check and the lookup agree on what
  // counts as a match.
  return dynamic_cast<const T*>(&record) != nullptr;
}

// The record each kind of skill is made over, in enumeration order; the dummy needs none.
struct InfoKind {
  SkillType type;
  // A plain function pointer lets one table hold tests for different classes, each an instance of
  // IsA.
  bool (*matches)(const BaseSkillInfo&);
};
constexpr InfoKind INFO_KINDS[] = {
    {SkillType::IncreasedDamage, &IsA<Gameplay::Skills::SkillIncreasedDamageInfo>},
    {SkillType::IncreasedBulletSpeed, &IsA<Gameplay::Skills::SkillIncreasedFireRateInfo>},
    {SkillType::Shield, &IsA<Gameplay::Skills::SkillUsingShieldInfo>},
    {SkillType::DoubleShot, &IsA<Gameplay::Skills::SkillDoubleShotInfo>},
    {SkillType::HorizontalShot, &IsA<Gameplay::Skills::SkillHorizontalShotInfo>},
    {SkillType::DiagonalShot, &IsA<Gameplay::Skills::SkillDiagonalShotInfo>},
};

}  // namespace

ENGINE_REFLECT(SkillsConfig) {
  type.Field("skillTypeWeights", &SkillsConfig::skillTypeWeights_);
  type.Field("skills", &SkillsConfig::skills_);
  // Content names the info records by "$type". Describing every kind here makes sure each is
  // known wherever a SkillsConfig can load, even a kind no code of the build refers to (health
  // restoring), whose registration the linker would otherwise leave out.
  Engine::DescriptionOf<Gameplay::Skills::SkillIncreasedDamageInfo>();
  Engine::DescriptionOf<Gameplay::Skills::SkillIncreasedFireRateInfo>();
  Engine::DescriptionOf<Gameplay::Skills::SkillUsingShieldInfo>();
  Engine::DescriptionOf<Gameplay::Skills::SkillRestoringHealthInfo>();
  Engine::DescriptionOf<Gameplay::Skills::SkillDoubleShotInfo>();
  Engine::DescriptionOf<Gameplay::Skills::SkillHorizontalShotInfo>();
  Engine::DescriptionOf<Gameplay::Skills::SkillDiagonalShotInfo>();
}

SkillsConfig::SkillsConfig(std::vector<SkillTypeWeight> skillTypeWeights,
                           std::vector<std::shared_ptr<const BaseSkillInfo>> skills)
    : skillTypeWeights_(std::move(skillTypeWeights)), skills_(std::move(skills)) {}

// Declared [[noreturn]], and GetSkillConfig relies on it: that template ends with this call and
// has no return after it, so each path here must throw.
void SkillsConfig::ThrowNoSkillConfig(const std::type_info& type) {
  throw Engine::InvalidOperationError(
      Engine::Format("Sequence contains no matching element: the skills config has no {0} record",
                     Engine::TypeRegistry::NameOf(type)));
}

// A weight of 0 is an ordinary result; only a type without an entry throws. With entries of 5 and
// then 9 for one type, the answer is 5.
int SkillsConfig::GetWeight(SkillType skillType) const {
  for (const auto& entry : skillTypeWeights_)
    if (entry.SkillType() == skillType) return entry.Weight();
  throw Engine::InvalidOperationError(Engine::Format(
      "Sequence contains no matching element: the skills config has no weight for {0}", SkillTypeName(skillType)));
}

std::vector<std::string> SkillsConfig::DuplicateSkillInfoTypes() const {
  std::vector<std::type_index> seen;
  std::vector<std::type_index> repeated;
  for (const auto& skill : skills_) {
    // Must stay ahead of the dereference below, since the list may hold null entries.
    if (!skill) continue;
    const BaseSkillInfo& record = *skill;
    // typeid on a reference to a polymorphic class gives the class of the actual object. Records
    // of two different kinds therefore compare as different, although both are held as
    // BaseSkillInfo.
    std::type_index type(typeid(record));
    // The first sighting goes to seen, the second to repeated, and further ones to neither. For
    // records A, B, A, A, seen ends as A, B and repeated as A, so each class is named once.
    if (std::find(seen.begin(), seen.end(), type) == seen.end())
      seen.push_back(type);
    else if (std::find(repeated.begin(), repeated.end(), type) == repeated.end())
      repeated.push_back(type);
  }
  std::vector<std::string> names;
  for (const auto& type : repeated) names.push_back(Engine::TypeRegistry::NameOf(type));
  return names;
}

std::vector<SkillType> SkillsConfig::SkillTypesWithoutWeight() const {
  std::vector<SkillType> missing;
  for (SkillType type : Gameplay::Skills::ALL_SKILL_TYPES) {
    bool listed = std::any_of(skillTypeWeights_.begin(), skillTypeWeights_.end(),
                              [type](const SkillTypeWeight& entry) { return entry.SkillType() == type; });
    if (!listed) missing.push_back(type);
  }
  return missing;
}

std::vector<SkillType> SkillsConfig::SkillTypesWithoutInfo() const {
  std::vector<SkillType> missing;
  for (const InfoKind& kind : INFO_KINDS) {
    // The null test comes first because matches takes a reference. One record of the right class
    // is enough for the kind to count as listed.
    bool listed = std::any_of(skills_.begin(), skills_.end(),
                              [&kind](const auto& skill) { return skill && kind.matches(*skill); });
    if (!listed) missing.push_back(kind.type);
  }
  return missing;
}

void SkillsConfig::OnCheckContent() const {
  // Outside validation the gaps go unlogged here and surface only when GetWeight or GetSkillConfig
  // throws. A repeated record is merely a warning, since the lookup still succeeds with the first.
  if (!Engine::Assets::IsValidating()) return;
  for (SkillType type : SkillTypesWithoutWeight())
    Engine::Log::Error(Engine::Format("SkillsConfig: the skill type {0} has no weight; an offer that lists it fails",
                                      SkillTypeName(type)));
  for (SkillType type : SkillTypesWithoutInfo())
    Engine::Log::Error(
        Engine::Format("SkillsConfig: the skill type {0} has no info record; picking it fails", SkillTypeName(type)));
  for (const auto& name : DuplicateSkillInfoTypes())
    Engine::Log::Warning(
        Engine::Format("SkillsConfig: {0} is listed more than once; only the first one is used", name));
}

}  // namespace Corvane::Configuration
