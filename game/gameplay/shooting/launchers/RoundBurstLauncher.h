#pragma once
// RoundBurstLauncher: a ring of barrelCount bullets starting at offsetAngle. The ring is turned
// by the look rotation of the direction on top of the direction's own turn, so a direction
// turned by t from world forward sends the ring out at 2t + the bullet's angle.
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherOnlyPrefab.h"

namespace Corvane::Gameplay::Components::Launchers {

class RoundBurstLauncher : public Abstract::BaseLauncherOnlyPrefab {
  ENGINE_REFLECTED(RoundBurstLauncher);

 public:
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  int BoltsPerShot() const override { return barrelCount_ > 0 ? barrelCount_ : 0; }
  int BarrelCount() const { return barrelCount_; }
  float OffsetAngle() const { return offsetAngle_; }
  void SetRing(int barrelCount, float offsetAngle) {
    barrelCount_ = barrelCount;
    offsetAngle_ = offsetAngle;
  }
 protected:
  int barrelCount_ = 8;
  float offsetAngle_ = 0.0f;
};

}  // namespace Corvane::Gameplay::Components::Launchers
