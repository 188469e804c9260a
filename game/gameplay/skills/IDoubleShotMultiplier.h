#pragma once
// IDoubleShotMultiplier: a shot-pattern skill. It stands for one launcher of the launcher family
// (DoubleBurstLauncher) and changes no number; the StatsMultiplier keeps the applied ones in a
// list of their own. Nothing switches the hands' launchers over to it yet.
#include <string_view>

#include "game/gameplay/skills/IStatMultiplier.h"

namespace Corvane::Gameplay::Skills {

class IDoubleShotMultiplier : public virtual IStatMultiplier {
 public:
  // The launcher class the skill stands for, by its content name ("DoubleBurstLauncher").
  virtual std::string_view LauncherType() const = 0;
};

}  // namespace Corvane::Gameplay::Skills
