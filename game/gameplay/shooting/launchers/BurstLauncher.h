#pragma once
// BurstLauncher: one bullet along the launcher's direction.
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherOnlyPrefab.h"

namespace Corvane::Gameplay::Components::Launchers {

class BurstLauncher : public Abstract::BaseLauncherOnlyPrefab {
  ENGINE_REFLECTED(BurstLauncher);

 public:
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;

};

}  // namespace Corvane::Gameplay::Components::Launchers
