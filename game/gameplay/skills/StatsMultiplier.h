#pragma once
// StatsMultiplier: the character's numbers as its skills make them. The character hands it every
// stat skill it takes; each goes into the one list of the first kind it implements. Every value
// is summed over the skills on each query, so a skill that levels up counts at its new level at
// once. One per character, created empty with it; nothing is ever removed during a level.
#include <memory>
#include <vector>

#include "game/gameplay/skills/ExtraBolt.h"
#include "game/gameplay/skills/IDamageMultiplier.h"
#include "game/gameplay/skills/IDiagonalShotMultiplier.h"
#include "game/gameplay/skills/IDoubleShotMultiplier.h"
#include "game/gameplay/skills/IFireRateMultiplier.h"
#include "game/gameplay/skills/IHorizontalShotMultiplier.h"
#include "game/gameplay/skills/IShieldMultiplier.h"
#include "game/gameplay/skills/IStatMultiplier.h"

namespace Corvane::Gameplay::Skills {

class StatsMultiplier {
 public:
  StatsMultiplier() = default;

  // Factor on shot damage: 1 plus every damage skill's fraction.
  float DamageMultiplier() const;
  // Factor on bullet speed: 1 plus every fire-rate skill's bullet speed fraction.
  float BulletSpeedMultiplier() const;
  // Shot-rate bonus: the sum of the fire-rate skills' fractions, 0 meaning none (no 1 added).
  float ShotsSpeedMultiplier() const;
  // Seconds up and seconds down of the shield cycle, summed over the shield skills.
  float ShieldDurationMultiplier() const;
  float TimeForShieldReloadMultiplier() const;
  // The bolts the shot-pattern skills add to every shot of a hand, at their current levels:
  // the double shots' first, then the sideways and the diagonal ones, each in the order taken.
  // Fills `bolts` (cleared first); nothing is allocated.
  void CollectExtraBolts(ExtraBoltList& bolts) const;
  // How many shield skills there are.
  float ShieldMultiplierCount() const;
  // Whether the shield is up, as the last ShieldSkill step left it.
  bool ShieldIsActiveMultiplier() const { return shieldIsActive_; }

  // Files the multiplier under the first kind it implements, tested in this order: damage, fire
  // rate, shield, double shot, horizontal shot, diagonal shot. Throws Engine::NotSupportedError
  // for one of none of these kinds, Engine::ArgumentError for none at all.
  void AddMultiplier(std::shared_ptr<IStatMultiplier> statMultiplier);

  // One step of the shield cycle: the shield is up while `durationTime` (seconds into the
  // current phase) is at most the total shield duration. The flag is kept on the first shield
  // skill and here. Throws Engine::InvalidOperationError when there is no shield skill.
  void ShieldSkill(float durationTime);

  const std::vector<std::shared_ptr<IDamageMultiplier>>& DamageMultipliers() const { return damageMultipliers_; }
  const std::vector<std::shared_ptr<IFireRateMultiplier>>& FireRateMultipliers() const { return fireRateMultipliers_; }
  const std::vector<std::shared_ptr<IShieldMultiplier>>& ShieldMultipliers() const { return shieldMultipliers_; }
  // The applied shot-pattern skills, each naming its launcher.
  const std::vector<std::shared_ptr<IDoubleShotMultiplier>>& DoubleShotMultipliers() const {
    return doubleShotMultipliers_;
  }
  const std::vector<std::shared_ptr<IHorizontalShotMultiplier>>& HorizontalShotMultipliers() const {
    return horizontalShotMultipliers_;
  }
  const std::vector<std::shared_ptr<IDiagonalShotMultiplier>>& DiagonalShotMultipliers() const {
    return diagonalShotMultipliers_;
  }

 private:
  std::vector<std::shared_ptr<IDamageMultiplier>> damageMultipliers_;
  std::vector<std::shared_ptr<IFireRateMultiplier>> fireRateMultipliers_;
  std::vector<std::shared_ptr<IShieldMultiplier>> shieldMultipliers_;
  std::vector<std::shared_ptr<IDoubleShotMultiplier>> doubleShotMultipliers_;
  std::vector<std::shared_ptr<IHorizontalShotMultiplier>> horizontalShotMultipliers_;
  std::vector<std::shared_ptr<IDiagonalShotMultiplier>> diagonalShotMultipliers_;
  bool shieldIsActive_ = false;
};

}  // namespace Corvane::Gameplay::Skills
