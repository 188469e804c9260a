#pragma once
// CharacterConfig: the player character's settings — the catalogue its hand weapons are looked
// up in (also the one the weapon granter draws from), its template and start position, speed,
// health and how far its body leans into a sideways move.
#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "game/config/WeaponsConfig.h"

namespace Corvane::Gameplay::Characters {
class Character;
}

namespace Corvane::Configuration {

class CharacterConfig {
  ENGINE_REFLECTED(CharacterConfig);

 public:
  CharacterConfig() = default;

  const Configuration::WeaponsConfig& WeaponsConfig() const { return *weaponsConfig_; }
  const Engine::AssetRef<Configuration::WeaponsConfig>& WeaponsConfigRef() const { return weaponsConfig_; }
  const Engine::TemplateRef<Gameplay::Characters::Character>& CharacterPrefab() const { return characterPrefab_; }
  const Engine::Vec3& CharacterStartPosition() const { return characterStartPosition_; }
  // World units per second under joystick control; also the speed at which the walk animation
  // plays at its authored rate.
  float MovementSpeed() const { return movementSpeed_; }
  float MaxHp() const { return maxHp_; }
  // Degrees: a full sideways move aims the body at this yaw; the turn stops at half of it.
  float RotationBodyFactorAngleMax() const { return rotationBodyFactorAngleMax_; }

  // For tests and tools that build a configuration in code.
  void SetWeaponsConfig(Engine::AssetRef<Configuration::WeaponsConfig> weapons) { weaponsConfig_ = std::move(weapons); }
  void SetCharacterPrefab(Engine::TemplateRef<Gameplay::Characters::Character> prefab) { characterPrefab_ = std::move(prefab); }
  void SetCharacterStartPosition(const Engine::Vec3& position) { characterStartPosition_ = position; }
  void SetMovementSpeed(float speed) { movementSpeed_ = speed; }
  void SetMaxHp(float hp) { maxHp_ = hp; }
  void SetRotationBodyFactorAngleMax(float degrees) { rotationBodyFactorAngleMax_ = degrees; }

  // Under --validate: a missing catalogue or template, or a speed or health that is not
  // positive, is an error.
  void OnCheckContent() const;

 private:
  Engine::AssetRef<Configuration::WeaponsConfig> weaponsConfig_;
  Engine::TemplateRef<Gameplay::Characters::Character> characterPrefab_;
  Engine::Vec3 characterStartPosition_;
  float movementSpeed_ = 5.0f;
  float maxHp_ = 100.0f;
  float rotationBodyFactorAngleMax_ = 30.0f;
};

}  // namespace Corvane::Configuration
