/*
 * Gathers shared skill objects into lists by kind and turns them into the character's stats.
 * AddMultiplier is what fills the lists; the number queries read the skills afresh through one
 * summing helper, so no total is cached. The shield flag is the exception: it is stored state that
 * changes only when ShieldSkill is run.
 */
#include "game/gameplay/skills/StatsMultiplier.h"

#include <typeinfo>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"

namespace Corvane::Gameplay::Skills {

namespace {

// An empty list sums to 0, so callers that add 1 yield a neutral factor and the others yield no
// bonus or zero seconds.
template <class Multiplier, class Value>
float Sum(const std::vector<std::shared_ptr<Multiplier>>& list, Value value) {
  float sum = 0.0f;
  for (const auto& m : list) sum += value(*m);
  return sum;
}

// Appends `m` to `list` when it is of the list's kind.
template <class Kind>
bool TryAdd(std::vector<std::shared_ptr<Kind>>& list, const std::shared_ptr<IStatMultiplier>& m) {
  // The cast pointer shares ownership with `m`, so the list keeps the skill alive and sees its
  // later changes.
  auto asKind = std::dynamic_pointer_cast<Kind>(m);
  if (!asKind) return false;
  list.push_back(std::move(asKind));
  return true;
}

}  // namespace

float StatsMultiplier::DamageMultiplier() const {
  // Fractions add up rather than compound: skills of 0.2 and 0.3 give 1.5, not 1.56.
  return 1.0f + Sum(damageMultipliers_, [](const IDamageMultiplier& m) { return m.DamageMultiplier(); });
}

float StatsMultiplier::BulletSpeedMultiplier() const {
  return 1.0f + Sum(fireRateMultipliers_, [](const IFireRateMultiplier& m) { return m.BulletSpeedMultiplier(); });
}

float StatsMultiplier::ShotsSpeedMultiplier() const {
  return Sum(fireRateMultipliers_, [](const IFireRateMultiplier& m) { return m.ShotsSpeedMultiplier(); });
}

float StatsMultiplier::ShieldDurationMultiplier() const {
  return Sum(shieldMultipliers_, [](const IShieldMultiplier& m) { return m.ShieldDurationMultiplier(); });
}

float StatsMultiplier::TimeForShieldReloadMultiplier() const {
  return Sum(shieldMultipliers_, [](const IShieldMultiplier& m) { return m.TimeForShieldReloadMultiplier(); });
}

void StatsMultiplier::CollectExtraBolts(ExtraBoltList& bolts) const {
  bolts = ExtraBoltList{};
  for (const auto& m : doubleShotMultipliers_) m->AddBolts(bolts);
  for (const auto& m : horizontalShotMultipliers_) m->AddBolts(bolts);
  for (const auto& m : diagonalShotMultipliers_) m->AddBolts(bolts);
}

float StatsMultiplier::ShieldMultiplierCount() const { return static_cast<float>(shieldMultipliers_.size()); }

void StatsMultiplier::AddMultiplier(std::shared_ptr<IStatMultiplier> statMultiplier) {
  if (!statMultiplier) throw Engine::ArgumentError("AddMultiplier needs a multiplier");
  // A skill of several kinds counts only under the first, so it never adds to two numbers.
  if (TryAdd(damageMultipliers_, statMultiplier) || TryAdd(fireRateMultipliers_, statMultiplier) ||
      TryAdd(shieldMultipliers_, statMultiplier) || TryAdd(doubleShotMultipliers_, statMultiplier) ||
      TryAdd(horizontalShotMultipliers_, statMultiplier) || TryAdd(diagonalShotMultipliers_, statMultiplier))
    return;
  // Applied to a polymorphic object, typeid gives the dynamic type, so the message names the
  // concrete skill instead of the interface.
  const IStatMultiplier& m = *statMultiplier;
  throw Engine::NotSupportedError("The stat multiplier " + Engine::TypeRegistry::NameOf(typeid(m)) +
                                  " is of no kind the character's stats know");
}

void StatsMultiplier::ShieldSkill(float durationTime) {
  // Calling front() on an empty vector is undefined, so this check has to come first.
  if (shieldMultipliers_.empty()) throw Engine::InvalidOperationError("ShieldSkill runs without a shield skill");
  IShieldMultiplier& first = *shieldMultipliers_.front();
  // The limit is the sum over all shields: with 3 and 2 seconds, a time of 5 still counts as up
  // and 5.1 as down.
  first.SetShieldIsActiveMultiplier(durationTime <= ShieldDurationMultiplier());
  shieldIsActive_ = first.ShieldIsActiveMultiplier();
}

}  // namespace Corvane::Gameplay::Skills
