/*
 * Registers the template, speed and damage that the class's getters return to a subclass's DoShot,
 * on top of the fields registered by BaseLauncher.
 */
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherOnlyPrefab.h"

namespace Corvane::Gameplay::Components::Launchers::Abstract {

ENGINE_REFLECT(BaseLauncherOnlyPrefab) {
  type.Base<BaseLauncher>();
  type.Field("bulletViewPrefab", &BaseLauncherOnlyPrefab::bulletViewPrefab_);
  type.Field("bulletSpeed", &BaseLauncherOnlyPrefab::bulletSpeed_);
  type.Field("bulletDamage", &BaseLauncherOnlyPrefab::bulletDamage_);
}

}  // namespace Corvane::Gameplay::Components::Launchers::Abstract
