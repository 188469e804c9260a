#pragma once
// TargetLauncher: one bullet towards the character, flattened onto the ground but not
// normalised again, so a launcher above or below the character fires a slower bullet.
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherOnlyPrefab.h"

namespace Corvane::Gameplay::Components::Launchers {

class TargetLauncher : public Abstract::BaseLauncherOnlyPrefab {
  ENGINE_REFLECTED(TargetLauncher);

 public:
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  // Towards the character of the service registry (Engine::KeyNotFoundError without one).
  Engine::Vec3 Direction() const override;

};

}  // namespace Corvane::Gameplay::Components::Launchers
