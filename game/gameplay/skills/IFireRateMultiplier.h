#pragma once
// IFireRateMultiplier: adds to the speed of the character's bullets and to its shot rate.
#include "game/gameplay/skills/IStatMultiplier.h"

namespace Corvane::Gameplay::Skills {

class IFireRateMultiplier : public virtual IStatMultiplier {
 public:
  // A fraction added to the bullet speed factor.
  virtual float BulletSpeedMultiplier() const = 0;
  // A fraction added to the shot-rate bonus.
  virtual float ShotsSpeedMultiplier() const = 0;
};

}  // namespace Corvane::Gameplay::Skills
