#pragma once
// BaseLauncherSetting: the bullet parameters a weapon hands to its launcher. Each concrete
// setting adds the parameters of one launcher class, and its class decides which launcher a
// hand gets. Settings live in the weapon catalogue and are shared read-only, never copied.
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "game/gameplay/shooting/bullets/BulletViewComponent.h"

#include "engine/audio/SoundRef.h"

namespace Corvane::Gameplay::Components::Launchers::Abstract {

class BaseLauncherSetting {
  ENGINE_REFLECTED(BaseLauncherSetting);

 public:
  virtual ~BaseLauncherSetting() = default;

  const Engine::TemplateRef<Shooting::Bullets::BulletViewComponent>& BulletViewPrefab() const { return bulletViewPrefab; }
  float BulletSpeed() const { return bulletSpeed; }
  float BulletDamage() const { return bulletDamage; }

  // A member-wise copy of the same concrete class (references shared).
  virtual std::shared_ptr<BaseLauncherSetting> Clone() const = 0;

  Engine::TemplateRef<Shooting::Bullets::BulletViewComponent> bulletViewPrefab;
  float bulletSpeed = 10.0f;
  float bulletDamage = 1.0f;
  // The weapon's shot (each crossbow family has its own); none keeps the launcher's.
  Engine::SoundRef shotSound;

 protected:
  BaseLauncherSetting() = default;
  BaseLauncherSetting(const BaseLauncherSetting&) = default;
  BaseLauncherSetting& operator=(const BaseLauncherSetting&) = default;
};

}  // namespace Corvane::Gameplay::Components::Launchers::Abstract
