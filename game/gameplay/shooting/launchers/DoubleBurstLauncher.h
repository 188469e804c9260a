#pragma once
// DoubleBurstLauncher: two bullets side by side along the launcher's direction, bulletsSplit
// apart across the launcher's right axis (half of it to each side of the launch point).
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherOnlyPrefab.h"

namespace Corvane::Gameplay::Components::Launchers {

class DoubleBurstLauncher : public Abstract::BaseLauncherOnlyPrefab {
  ENGINE_REFLECTED(DoubleBurstLauncher);

 public:
  int BoltsPerShot() const override { return 2; }
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  float BulletsSplit() const { return bulletsSplit_; }
  void SetBulletsSplit(float split) { bulletsSplit_ = split; }
 private:
  float bulletsSplit_ = 0.5f;
};

}  // namespace Corvane::Gameplay::Components::Launchers
