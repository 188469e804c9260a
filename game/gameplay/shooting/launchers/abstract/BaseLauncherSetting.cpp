/*
 * Registers the parameters that concrete settings share; BaseLauncherWithSetting reads them from
 * its current record on each call, so swapping records takes effect at once.
 */
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Abstract {

ENGINE_REFLECT(BaseLauncherSetting) {
  type.Field("bulletViewPrefab", &BaseLauncherSetting::bulletViewPrefab);
  type.Field("bulletSpeed", &BaseLauncherSetting::bulletSpeed);
  type.Field("bulletDamage", &BaseLauncherSetting::bulletDamage);
  type.Field("shotSound", &BaseLauncherSetting::shotSound);
}

}  // namespace Corvane::Gameplay::Components::Launchers::Abstract
