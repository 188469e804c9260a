/*
 * Registers each tuning field of the ballistic bomb with reflection under the member's own name,
 * so a field added to the class needs its own line here to be registered.
 */
#include "game/gameplay/shooting/ballistics/BallisticBulletConfig.h"

namespace Corvane::Configuration {

ENGINE_REFLECT(BallisticBulletConfig) {
  // The key follows the member h, not its accessor VerticalDisplacement().
  type.Field("h", &BallisticBulletConfig::h);
  type.Field("gravity", &BallisticBulletConfig::gravity);
  type.Field("simulationCoefficient", &BallisticBulletConfig::simulationCoefficient);
  type.Field("bulletScale", &BallisticBulletConfig::bulletScale);
  type.Field("bombPrefab", &BallisticBulletConfig::bombPrefab);
  type.Field("maximumRadiusCircle", &BallisticBulletConfig::maximumRadiusCircle);
  type.Field("selectRoundDamagePrefab", &BallisticBulletConfig::selectRoundDamagePrefab);
  type.Field("durationScaling", &BallisticBulletConfig::durationScaling);
  type.Field("durationFadingTransparent", &BallisticBulletConfig::durationFadingTransparent);
  type.Field("percentOnStartTransparent", &BallisticBulletConfig::percentOnStartTransparent);
}

}  // namespace Corvane::Configuration
