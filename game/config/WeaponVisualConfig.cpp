/*
 * Registers a weapon's presentation values as content fields, with the four numbers held at 0 or
 * more, and offers a constructor for building the same record in code.
 */
#include "game/config/WeaponVisualConfig.h"

#include <utility>

namespace Corvane::Configuration {

ENGINE_REFLECT(WeaponVisualConfig) {
  type.Field("level", &WeaponVisualConfig::level_, Engine::NumberRange::NonNegative());
  type.Field("cpCount", &WeaponVisualConfig::cpCount_, Engine::NumberRange::NonNegative());
  type.Field("starBust", &WeaponVisualConfig::starBust_, Engine::NumberRange::NonNegative());
  type.Field("rare", &WeaponVisualConfig::rare_, Engine::NumberRange::NonNegative());
  type.Field("color", &WeaponVisualConfig::color_);
  type.Field("icon", &WeaponVisualConfig::icon_);
  type.Field("openedPosition", &WeaponVisualConfig::openedPosition_);
}

// Stores the numbers as given: the ranges belong to the field registration and are not applied
// here. openedPosition_ is no parameter and is left to its own initialiser.
WeaponVisualConfig::WeaponVisualConfig(int level, int cpCount, int starBust, int rare, Engine::Rgba color,
                                       Engine::Sprite icon)
    : level_(level), cpCount_(cpCount), starBust_(starBust), rare_(rare), color_(color), icon_(std::move(icon)) {}

}  // namespace Corvane::Configuration
