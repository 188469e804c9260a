/*
 * Declares a launcher whose bolt count is a class constant shared by all instances, while the
 * angle between bolts is set per launcher.
 */
#pragma once
// TripleLauncher: three bullets, steepAngleBetweenBullet degrees apart, the middle one along the
// launcher's direction.
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherOnlyPrefab.h"

namespace Corvane::Gameplay::Components::Launchers {

class TripleLauncher : public Abstract::BaseLauncherOnlyPrefab {
  ENGINE_REFLECTED(TripleLauncher);

 public:
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  // PrepareFor sizes the pool from this, so it must match the number of bullets DoShot fires.
  int BoltsPerShot() const override { return BarrelCount; }
  static const int BarrelCount;
  float SteepAngleBetweenBullet() const { return steepAngleBetweenBullet_; }
  void SetSteepAngleBetweenBullet(float angle) { steepAngleBetweenBullet_ = angle; }
  void OnCheckContent() override {}
 private:
  float steepAngleBetweenBullet_ = 15.0f;
};

}  // namespace Corvane::Gameplay::Components::Launchers
