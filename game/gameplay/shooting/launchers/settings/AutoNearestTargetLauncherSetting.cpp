/*
 * Registers the homing parameters on top of the bullet fields shared through BaseLauncherSetting.
 */
#include "game/gameplay/shooting/launchers/settings/AutoNearestTargetLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Settings {

ENGINE_REFLECT(AutoNearestTargetLauncherSetting) {
  type.Base<Abstract::BaseLauncherSetting>();
  type.Field("delayBeforeSearchTarget", &AutoNearestTargetLauncherSetting::delayBeforeSearchTarget);
  // The only one of the four without an initial value written in the class.
  type.Field("entityTargetLayer", &AutoNearestTargetLauncherSetting::entityTargetLayer);
  type.Field("rotationSpeed", &AutoNearestTargetLauncherSetting::rotationSpeed);
  type.Field("radiusToCast", &AutoNearestTargetLauncherSetting::radiusToCast);
}

}  // namespace Corvane::Gameplay::Components::Launchers::Settings
