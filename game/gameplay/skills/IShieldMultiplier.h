#pragma once
// IShieldMultiplier: the timings of the character's shield cycle, and whether the shield is up.
#include "game/gameplay/skills/IStatMultiplier.h"

namespace Corvane::Gameplay::Skills {

class IShieldMultiplier : public virtual IStatMultiplier {
 public:
  // Seconds the shield stays up in each cycle.
  virtual float ShieldDurationMultiplier() const = 0;
  // Seconds the shield stays down before it comes up again.
  virtual float TimeForShieldReloadMultiplier() const = 0;
  virtual bool ShieldIsActiveMultiplier() const = 0;
  virtual void SetShieldIsActiveMultiplier(bool active) = 0;
};

}  // namespace Corvane::Gameplay::Skills
