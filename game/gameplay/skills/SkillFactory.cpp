/*
 * Builds skill offers and turns a chosen type into a skill object. AvailableSkills reads the
 * applied skills through a callback and lists the candidates; GetRandomSkills pairs that list with
 * config weights and draws from it, using the global random generator as shared state. CreateSkill
 * works apart from the offer: it takes just a type, so an offer's level plays no part in what it
 * makes.
 */
#include "game/gameplay/skills/SkillFactory.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/gameplay/character/Character.h"
#include "game/gameplay/skills/SkillDiagonalShot.h"
#include "game/gameplay/skills/SkillDoubleShot.h"
#include "game/gameplay/skills/SkillDummy.h"
#include "game/gameplay/skills/SkillHorizontalShot.h"
#include "game/gameplay/skills/SkillIncreasedDamage.h"
#include "game/gameplay/skills/SkillIncreasedFireRate.h"
#include "game/gameplay/skills/SkillUsingShield.h"

namespace Corvane::Gameplay::Skills {

SkillFactory::SkillFactory(std::shared_ptr<const Configuration::SkillsConfig> config, AppliedSkillsSource appliedSkills)
    : config_(std::move(config)), appliedSkills_(std::move(appliedSkills)) {
  if (!config_) throw Engine::ArgumentError("SkillFactory needs a skills config");
  if (!appliedSkills_) throw Engine::ArgumentError("SkillFactory needs the character's applied skills");
}

SkillFactory::SkillFactory(std::shared_ptr<const Configuration::SkillsConfig> skillsConfig,
                           Engine::Ref<Characters::Character> character)
    : config_(std::move(skillsConfig)) {
  if (!config_) throw Engine::ArgumentError("SkillFactory needs a skills config");
  if (!character) throw Engine::ArgumentError("SkillFactory needs the character");
  // The explicit reference return type matters: without it the lambda could return a copy, and the
  // std::function would hand out a reference to a dead temporary. The handle is captured by value,
  // so it outlives the constructor's parameter.
  appliedSkills_ = [character]() -> const AppliedSkillList& { return character->AppliedSkills(); };
}

std::vector<SkillOfferData> SkillFactory::AvailableSkills() const {
  const AppliedSkillList& applied = appliedSkills_();
  // Checked up front because both passes below dereference each entry without testing it.
  for (const auto& skill : applied)
    if (!skill) throw Engine::NullReferenceError("The character's applied skills hold an empty entry");

  std::vector<SkillOfferData> candidates;
  // A taken skill at its top level fails both passes and so drops out of the offer. With only a
  // Shield taken, at level 2 and below its top, the result is the six other types at level 1, then
  // Shield at 2.
  for (SkillType type : ALL_SKILL_TYPES) {
    bool owned =
        std::any_of(applied.begin(), applied.end(), [type](const auto& skill) { return skill->Type() == type; });
    if (!owned) candidates.push_back({type, 1});
  }
  for (const auto& skill : applied)
    if (!skill->IsMaxLevel()) candidates.push_back({skill->Type(), skill->Level()});
  return candidates;
}

std::vector<SkillOfferData> SkillFactory::GetRandomSkills(int countSkills) const {
  if (countSkills < 0)
    throw Engine::ArgumentOutOfRangeError("countSkills", "An offer cannot hold a negative number of skills.");

  struct Candidate {
    SkillOfferData offer;
    int weight;
  };
  std::vector<Candidate> remaining;
  // Runs even for a count of 0, so a candidate without a weight throws there too.
  for (const SkillOfferData& offer : AvailableSkills()) remaining.push_back({offer, config_->GetWeight(offer.type)});

  std::vector<SkillOfferData> result(static_cast<size_t>(countSkills));
  Engine::Random& random = Engine::Random::Global();
  for (SkillOfferData& slot : result) {
    // The remaining slots keep their value-initialised empty entry, and no random number is used
    // up for them.
    if (remaining.empty()) continue;

    // Summed in 64 bits so the limit test sees the true total: two weights of 2000000000 give
    // 4000000000, which an int could not hold. It is recomputed for each slot because the previous
    // draw removed a candidate.
    int64_t total = 0;
    for (const Candidate& c : remaining) total += c.weight;
    if (total > std::numeric_limits<int>::max())
      throw Engine::OverflowError(Engine::Format("The skill weights add up to {0}, more than a draw can take", total));
    const int64_t r = random.Next(static_cast<int>(total));  // 0 when every weight is 0

    // The first candidate whose running sum reaches r. Greater-or-equal, so at r = 0 the head of
    // the list wins even with weight 0, and a weight-0 candidate anywhere else never does.
    size_t taken = 0;
    int64_t running = 0;
    // With weights 2, 3 and 5, r = 2 stops at the first candidate (2 >= 2), while r = 3 passes it
    // and stops at the second (5 >= 3).
    for (; taken < remaining.size(); ++taken) {
      running += remaining[taken].weight;
      if (running >= r) break;
    }
    slot = remaining[taken].offer;
    // Removing the drawn entry is what prevents repeats; erase keeps the others in offer order, on
    // which the next walk depends.
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(taken));
  }
  return result;
}

std::shared_ptr<BaseSkill> SkillFactory::CreateSkill(SkillType type) const {
  const Configuration::SkillsConfig& config = *config_;
  switch (type) {
    case SkillType::IncreasedDamage:
      return std::make_shared<SkillIncreasedDamage>(config.GetSkillConfig<SkillIncreasedDamageInfo>());
    // The enumerator and the class are named differently, but SkillIncreasedFireRate reports this
    // very type.
    case SkillType::IncreasedBulletSpeed:
      return std::make_shared<SkillIncreasedFireRate>(config.GetSkillConfig<SkillIncreasedFireRateInfo>());
    case SkillType::Shield:
      return std::make_shared<SkillUsingShield>(config.GetSkillConfig<SkillUsingShieldInfo>());
    case SkillType::DoubleShot:
      return std::make_shared<SkillDoubleShot>(config.GetSkillConfig<SkillDoubleShotInfo>());
    case SkillType::HorizontalShot:
      return std::make_shared<SkillHorizontalShot>(config.GetSkillConfig<SkillHorizontalShotInfo>());
    case SkillType::DiagonalShot:
      return std::make_shared<SkillDiagonalShot>(config.GetSkillConfig<SkillDiagonalShotInfo>());
    case SkillType::Dummy:
      return std::make_shared<SkillDummy>();
  }
  // Reached by values outside the enumeration, such as the 0 of an empty offer entry.
  throw Engine::NotSupportedError(Engine::Format("The skill type {0} is not implemented", static_cast<int32_t>(type)));
}

SkillType SkillFactory::SkillInfo2SkillType(const BaseSkillInfo& skillInfo) {
  // The pointer form of dynamic_cast yields null on a mismatch, where the reference form would
  // throw std::bad_cast.
  if (dynamic_cast<const SkillIncreasedDamageInfo*>(&skillInfo) != nullptr) return SkillType::IncreasedDamage;
  throw Engine::NotSupportedError("The skill info record " + skillInfo.ArrayItemNameDefault() +
                                  " maps to no skill type");
}

}  // namespace Corvane::Gameplay::Skills
