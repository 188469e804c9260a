#pragma once
// HorizontalBurstLauncher: an evenly spaced ring of bulletsCount bullets, the first along the
// launcher's direction.
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherOnlyPrefab.h"

namespace Corvane::Gameplay::Components::Launchers {

class HorizontalBurstLauncher : public Abstract::BaseLauncherOnlyPrefab {
  ENGINE_REFLECTED(HorizontalBurstLauncher);

 public:
  int BoltsPerShot() const override { return bulletsCount_ > 0 ? bulletsCount_ : 0; }
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  int BulletsCount() const { return bulletsCount_; }
  void SetBulletsCount(int count) { bulletsCount_ = count; }
 private:
  int bulletsCount_ = 4;
};

}  // namespace Corvane::Gameplay::Components::Launchers
