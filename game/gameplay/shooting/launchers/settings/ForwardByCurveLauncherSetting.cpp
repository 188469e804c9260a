/*
 * Registers the curved fan's count, distances, edge angle and sideways curve with the reflection
 * system, on top of the base launcher setting.
 */
#include "game/gameplay/shooting/launchers/settings/ForwardByCurveLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Settings {

ENGINE_REFLECT(ForwardByCurveLauncherSetting) {
  type.Base<Abstract::BaseLauncherSetting>();
  type.Field("bulletCount", &ForwardByCurveLauncherSetting::bulletCount, Engine::NumberRange::Between(1, 64));
  type.Field("offsetToForward", &ForwardByCurveLauncherSetting::offsetToForward);
  type.Field("splitDistance", &ForwardByCurveLauncherSetting::splitDistance, Engine::NumberRange::NonNegative());
  // Like offsetToForward and the curve, this angle is registered without a range, so code that
  // reads it cannot rely on a sign or a limit set here.
  type.Field("angleOnEdge", &ForwardByCurveLauncherSetting::angleOnEdge);
  type.Field("curveMoveByLeft", &ForwardByCurveLauncherSetting::curveMoveByLeft);
}

}  // namespace Corvane::Gameplay::Components::Launchers::Settings
