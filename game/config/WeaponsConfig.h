#pragma once
// WeaponsConfig: the weapon catalogue, every crossbow the player can own, in catalogue order.
// The order matters: a new player's starting weapons are taken by position (the fourth and the
// seventh record, so a catalogue needs at least seven), and the weapon tab lists weapons in it.
//
// Weapons are found by name with an exact, case-sensitive comparison; no two records of a
// catalogue loaded from content share a name (the load refuses it). For a catalogue made in code
// that repeats one, the earlier record wins.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflection.h"
#include "game/config/WeaponConfigDTO.h"

namespace Corvane::Configuration {

class WeaponsConfig {
  ENGINE_REFLECTED(WeaponsConfig);

 public:
  // Catalogue positions of the two weapons a new player starts with (left hand, right hand).
  static constexpr size_t FIRST_STARTING_WEAPON_INDEX = 3;
  static constexpr size_t SECOND_STARTING_WEAPON_INDEX = 6;
  // The smallest catalogue that can equip a new player.
  static constexpr size_t MIN_WEAPONS_COUNT = SECOND_STARTING_WEAPON_INDEX + 1;

  WeaponsConfig() = default;
  explicit WeaponsConfig(std::vector<WeaponConfigDTO> weapons);

  const std::vector<WeaponConfigDTO>& Weapons() const { return weapons_; }

  // The first record, in catalogue order, named `weaponName`. Throws
  // Engine::InvalidOperationError when none is (a stored hand weapon that was taken out of the
  // catalogue, for instance); callers let it fail the step that asked.
  const WeaponConfigDTO& GetWeaponDataByName(std::string_view weaponName) const;

  // --- content check ---
  // The names given to more than one record, each once, in the order of their first repetition.
  std::vector<std::string> DuplicateWeaponNames() const;
  // Refuses a name given to two records (a content error at the later one's weaponName, in the
  // game as under --validate). Under --validate it also logs as errors what stops the game from
  // equipping or firing a weapon: too few records for the starting pair, a record without a
  // name, a crossbow model or a usable launcher setting.
  void OnCheckContent() const;

 private:
  void LogUnusableWeapons() const;

  std::vector<WeaponConfigDTO> weapons_;
};

}  // namespace Corvane::Configuration
