#pragma once
// BallisticsLauncher: lobs one bomb per shot from its launch pivot onto a random point of the
// character's part of the play area. Needs a launch pivot, a config and a play area registered
// in the service registry.
#include <typeinfo>

#include "engine/assets/AssetRef.h"
#include "engine/math/LayerSet.h"
#include "game/gameplay/shooting/ballistics/BallisticBulletConfig.h"
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherOnlyPrefab.h"

namespace Corvane::Gameplay::Components::Launchers {

class BallisticsLauncher : public Abstract::BaseLauncherOnlyPrefab {
  ENGINE_REFLECTED(BallisticsLauncher);

 public:
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  void OnCheckContent() override {}

 protected:
  // A bomb's flight is an arc onto a random point, not a run at its speed: the pool is not
  // sized ahead, it grows with the shots.
  bool WaitsOnlyForShots() const override { return true; }
  Shooting::Bullets::Bullet* MakeBullet(const Engine::Vec3& position, const Engine::Quat& rotation) override;
  const std::type_info& BulletClass() const override;

 public:
  void SetBlast(float radiusDamage, float radiusPhysics, Engine::LayerSet maskForDamage) {
    radiusDamage_ = radiusDamage;
    radiusPhysics_ = radiusPhysics;
    maskForDamage_ = maskForDamage;
  }
  void SetBulletConfig(Engine::AssetRef<Configuration::BallisticBulletConfig> config) { bulletConfig_ = std::move(config); }

 private:
  // The radius the circle and the blast visual show.
  float radiusDamage_ = 1.0f;
  // The radius within which entities are hurt.
  float radiusPhysics_ = 1.0f;
  Engine::LayerSet maskForDamage_;
  Engine::AssetRef<Configuration::BallisticBulletConfig> bulletConfig_;
};

}  // namespace Corvane::Gameplay::Components::Launchers
