#pragma once
// IDamageMultiplier: adds to the factor on the damage of the character's shots.
#include "game/gameplay/skills/IStatMultiplier.h"

namespace Corvane::Gameplay::Skills {

class IDamageMultiplier : public virtual IStatMultiplier {
 public:
  // A fraction added to the damage factor (0.2 makes shots deal 20 % more).
  virtual float DamageMultiplier() const = 0;
};

}  // namespace Corvane::Gameplay::Skills
