#pragma once
// BaseLauncherOnlyPrefab: a launcher whose bullet template, speed and damage are its own fields
// (the enemies' launchers, set on the enemy template).
#include "game/gameplay/shooting/launchers/abstract/BaseLauncher.h"

namespace Corvane::Gameplay::Components::Launchers::Abstract {

class BaseLauncherOnlyPrefab : public BaseLauncher {
  ENGINE_REFLECTED(BaseLauncherOnlyPrefab);

 public:
  const Engine::TemplateRef<Shooting::Bullets::BulletViewComponent>& BulletViewPrefab() const override { return bulletViewPrefab_; }
  float BulletSpeed() const override { return bulletSpeed_; }
  float BulletDamage() const override { return bulletDamage_; }

  void SetBulletParameters(Engine::TemplateRef<Shooting::Bullets::BulletViewComponent> prefab, float speed, float damage) {
    bulletViewPrefab_ = std::move(prefab);
    bulletSpeed_ = speed;
    bulletDamage_ = damage;
  }

 protected:
  Engine::TemplateRef<Shooting::Bullets::BulletViewComponent> bulletViewPrefab_;
  float bulletSpeed_ = 10.0f;
  float bulletDamage_ = 1.0f;
};

}  // namespace Corvane::Gameplay::Components::Launchers::Abstract
