/*
 * Binds the character's JSON keys to its fields, three of them with a number range, and logs
 * unusable settings while content is being validated.
 */
#include "game/config/CharacterConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/gameplay/character/Character.h"

namespace Corvane::Configuration {

ENGINE_REFLECT(CharacterConfig) {
  type.Field("weaponsConfig", &CharacterConfig::weaponsConfig_);
  type.Field("characterPrefab", &CharacterConfig::characterPrefab_);
  type.Field("characterStartPosition", &CharacterConfig::characterStartPosition_);
  type.Field("movementSpeed", &CharacterConfig::movementSpeed_, Engine::NumberRange::Positive());
  type.Field("maxHp", &CharacterConfig::maxHp_, Engine::NumberRange::Positive());
  type.Field("rotationBodyFactorAngleMax", &CharacterConfig::rotationBodyFactorAngleMax_, Engine::NumberRange::Between(0, 180));
}

void CharacterConfig::OnCheckContent() const {
  if (!Engine::Assets::IsValidating()) return;
  // The checks are independent and only log, so one pass reports every problem instead of stopping
  // at the first.
  if (!weaponsConfig_) Engine::Log::Error("CharacterConfig: no weapons config; the character cannot arm its hands");
  if (!characterPrefab_) Engine::Log::Error("CharacterConfig: no character template");
  // Zero is refused along with negative values. The setters store whatever they are given, so a
  // configuration built in code can hold either.
  if (movementSpeed_ <= 0.0f) Engine::Log::Error("CharacterConfig: movementSpeed must be above 0");
  if (maxHp_ <= 0.0f) Engine::Log::Error("CharacterConfig: maxHp must be above 0");
}

}  // namespace Corvane::Configuration
