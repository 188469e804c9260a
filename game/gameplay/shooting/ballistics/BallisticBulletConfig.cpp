/*
 * Binds the settings for a bomb's arc and its landing circle to their content names, giving some
 * of the numbers a permitted range.
 */
#include "game/gameplay/shooting/ballistics/BallisticBulletConfig.h"

namespace Corvane::Configuration {

ENGINE_REFLECT(BallisticBulletConfig) {
  // Height and gravity carry no range, since BallisticBullet::PlanArc mends values that cannot
  // reach the landing point.
  type.Field("h", &BallisticBulletConfig::h);
  type.Field("gravity", &BallisticBulletConfig::gravity);
  type.Field("simulationCoefficient", &BallisticBulletConfig::simulationCoefficient, Engine::NumberRange::Positive());
  type.Field("bulletScale", &BallisticBulletConfig::bulletScale);
  type.Field("bombPrefab", &BallisticBulletConfig::bombPrefab);
  type.Field("maximumRadiusCircle", &BallisticBulletConfig::maximumRadiusCircle, Engine::NumberRange::NonNegative());
  type.Field("selectRoundDamagePrefab", &BallisticBulletConfig::selectRoundDamagePrefab);
  type.Field("durationScaling", &BallisticBulletConfig::durationScaling, Engine::NumberRange::NonNegative());
  type.Field("durationFadingTransparent", &BallisticBulletConfig::durationFadingTransparent, Engine::NumberRange::NonNegative());
  // At 1 the circle never starts to fade, because flight progress must exceed this value and
  // cannot pass 1.
  type.Field("percentOnStartTransparent", &BallisticBulletConfig::percentOnStartTransparent, Engine::NumberRange::Between(0, 1));
}

}  // namespace Corvane::Configuration
