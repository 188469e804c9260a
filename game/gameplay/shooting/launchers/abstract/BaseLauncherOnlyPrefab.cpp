/*
 * Registers the bullet template, speed and damage on top of BaseLauncher's own reflected fields.
 */
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherOnlyPrefab.h"

namespace Corvane::Gameplay::Components::Launchers::Abstract {

ENGINE_REFLECT(BaseLauncherOnlyPrefab) {
  type.Base<BaseLauncher>();
  type.Field("bulletViewPrefab", &BaseLauncherOnlyPrefab::bulletViewPrefab_);
  // Speed must stay above zero: BoltsInFlight answers 0 otherwise, and no pool is filled ahead.
  type.Field("bulletSpeed", &BaseLauncherOnlyPrefab::bulletSpeed_, Engine::NumberRange::Positive());
  type.Field("bulletDamage", &BaseLauncherOnlyPrefab::bulletDamage_, Engine::NumberRange::NonNegative());
}

}  // namespace Corvane::Gameplay::Components::Launchers::Abstract
