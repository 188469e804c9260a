/*
 * Registers the fan's bullet count and spacing beside the shared bullet fields; both are whole
 * numbers, and the spacing starts as automatic.
 */
#include "game/gameplay/shooting/launchers/settings/DiagonalBurstLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Settings {

ENGINE_REFLECT(DiagonalBurstLauncherSetting) {
  type.Base<Abstract::BaseLauncherSetting>();
  type.Field("countBullets", &DiagonalBurstLauncherSetting::countBullets);
  type.Field("sideAngleValue", &DiagonalBurstLauncherSetting::sideAngleValue);
}

}  // namespace Corvane::Gameplay::Components::Launchers::Settings
