/*
 * Registers the fan shot's bullet count and spacing angle with the reflection system.
 */
#include "game/gameplay/shooting/launchers/settings/DiagonalBurstLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Settings {

ENGINE_REFLECT(DiagonalBurstLauncherSetting) {
  type.Base<Abstract::BaseLauncherSetting>();
  type.Field("countBullets", &DiagonalBurstLauncherSetting::countBullets, Engine::NumberRange::Between(1, 64));
  // The range has to take in -1, because AUTOMATIC_ANGLE shares this field with real angles; a
  // spacing of exactly -1 degree therefore cannot be asked for.
  type.Field("sideAngleValue", &DiagonalBurstLauncherSetting::sideAngleValue, Engine::NumberRange::Between(-180, 180));
}

}  // namespace Corvane::Gameplay::Components::Launchers::Settings
