/*
 * Fires one bullet per shot towards the character's current position, which is looked up through
 * the service locator each time Direction is called. A missing locator or character throws instead
 * of firing.
 */
#include "game/gameplay/shooting/launchers/TargetLauncher.h"

#include "game/core/ServiceLocator.h"
#include "game/gameplay/entities/ICharacterInfo.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::Bullet;

ENGINE_REFLECT(TargetLauncher) { type.Base<Abstract::BaseLauncherOnlyPrefab>(); }

Engine::Vec3 TargetLauncher::Direction() const {
  Core::IServiceLocator* services = Core::ServiceLocator::Instance();
  if (services == nullptr) throw Engine::NullReferenceError("There is no ServiceLocator in the scene");
  auto* character = services->GetService<Entities::ICharacterInfo>();
  if (character == nullptr) throw Engine::NullReferenceError("The registered ICharacterInfo is gone");
  Engine::Vec3 d = (character->CurrentPosition() - ThisTransform()->Position()).Normalized();
  // Clearing the height last keeps the aim level: an offset of (3, 4, 0) normalises to (0.6, 0.8,
  // 0) and is returned as (0.6, 0, 0).
  d.y = 0.0f;
  return d;
}

void TargetLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  const float damage = BulletDamage() * shotDamageMultiplier;
  const float speed = BulletSpeed() * bulletSpeedMultiplier;
  const Engine::Vec3 d = Direction();
  GetBulletInstance<Bullet>(d)->Setup(speed, damage, d);
}

}  // namespace Corvane::Gameplay::Components::Launchers
