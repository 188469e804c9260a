/*
 * Registers the homing shot's search delay, target layers, turn speed and search radius with the
 * reflection system, on top of the base launcher setting.
 */
#include "game/gameplay/shooting/launchers/settings/AutoNearestTargetLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Settings {

ENGINE_REFLECT(AutoNearestTargetLauncherSetting) {
  type.Base<Abstract::BaseLauncherSetting>();
  type.Field("delayBeforeSearchTarget", &AutoNearestTargetLauncherSetting::delayBeforeSearchTarget, Engine::NumberRange::NonNegative());
  type.Field("entityTargetLayer", &AutoNearestTargetLauncherSetting::entityTargetLayer);
  // Unlike the delay, which may be 0, the turn speed and the radius must be above zero; their
  // defaults of 1 satisfy that.
  type.Field("rotationSpeed", &AutoNearestTargetLauncherSetting::rotationSpeed, Engine::NumberRange::Positive());
  type.Field("radiusToCast", &AutoNearestTargetLauncherSetting::radiusToCast, Engine::NumberRange::Positive());
}

}  // namespace Corvane::Gameplay::Components::Launchers::Settings
