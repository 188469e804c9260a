#pragma once
// IDoubleShotMultiplier: a shot-pattern skill. It adds bolts to every shot of both hands
// (a second bolt beside the hand's own, and more with each level); the StatsMultiplier keeps the
// applied ones in a list of their own, which the hands read on each shot. It also names the
// launcher of the launcher family whose pattern it stands for (DoubleBurstLauncher).
#include <string_view>

#include "game/gameplay/skills/ExtraBolt.h"
#include "game/gameplay/skills/IStatMultiplier.h"

namespace Corvane::Gameplay::Skills {

class IDoubleShotMultiplier : public virtual IStatMultiplier {
 public:
  // The launcher class the skill stands for, by its content name ("DoubleBurstLauncher").
  virtual std::string_view LauncherType() const = 0;
  // Appends the bolts the skill adds to a shot at its current level.
  virtual void AddBolts(ExtraBoltList& bolts) const = 0;
};

}  // namespace Corvane::Gameplay::Skills
