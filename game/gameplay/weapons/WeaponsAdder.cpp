/*
 * Grants catalogue weapons to the current player: a starting pair to a new one, later one picked
 * weapon at a time. Setup has to run first, since it supplies the access to the player and the
 * catalogue, and it hands out the starting pair at once. After that GetNextWeaponConfigDTO picks a
 * weapon not yet owned and remembers it, and AddNewWeapon puts the remembered pick into the
 * player's list and saves.
 */
#include "game/gameplay/weapons/WeaponsAdder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/model/Player.h"

namespace Corvane::Configuration {

// Nothing is authored: the controller hands the granter its catalogue in Setup.
ENGINE_REFLECT(WeaponsAdder) {}

namespace {

bool Owns(const std::vector<std::string>& owned, const std::string& name) {
  return std::find(owned.begin(), owned.end(), name) != owned.end();
}

}  // namespace

void WeaponsAdder::Setup(Engine::Ref<Core::IMeta> meta, std::shared_ptr<const WeaponsConfig> weaponsConfig) {
  if (!meta) throw Engine::ArgumentError("WeaponsAdder.Setup: the application controller is missing");
  if (!weaponsConfig) throw Engine::ArgumentError("WeaponsAdder.Setup: the weapons config is missing");
  meta_ = meta;
  config_ = std::move(weaponsConfig);
  // An earlier pick belongs to the previous catalogue, so it must not outlive the change of
  // config.
  weaponConfigDto_ = nullptr;
  GiveStartingWeapons();
}

void WeaponsAdder::GiveStartingWeapons() {
  std::vector<std::string>& owned = CharacterWeapons();
  // Two or more owned names are enough for both hands; such a record is neither changed nor saved.
  if (owned.size() > 1) return;

  const auto& weapons = config_->Weapons();
  // Checked before the record changes, so a broken catalogue leaves the player as loaded.
  if (weapons.size() < WeaponsConfig::MIN_WEAPONS_COUNT)
    throw Engine::IndexOutOfRangeError(Engine::Format(
        "Index was outside the bounds of the array: a new player's starting weapons are catalogue weapons {0} and {1}, "
        "the weapons config holds {2}",
        WeaponsConfig::FIRST_STARTING_WEAPON_INDEX, WeaponsConfig::SECOND_STARTING_WEAPON_INDEX, weapons.size()));
  // Works on a copy so that the throw below leaves the player's list untouched. Names already
  // owned stay in front: a player owning only B, with a starting pair of A and B, ends with B, A
  // and so holds B in the left hand.
  std::vector<std::string> equipped = owned;
  for (size_t index : {WeaponsConfig::FIRST_STARTING_WEAPON_INDEX, WeaponsConfig::SECOND_STARTING_WEAPON_INDEX}) {
    const std::string& name = weapons[index].WeaponName();
    if (!Owns(equipped, name)) equipped.push_back(name);
  }
  // Two hands need two weapons: a catalogue whose starting pair shares one name (made in code;
  // content refuses it) cannot equip a new player.
  if (equipped.size() < 2)
    throw Engine::InvalidOperationError(Engine::Format(
        "A new player's starting weapons, catalogue weapons {0} and {1}, are both named \"{2}\": two hands need two "
        "weapons",
        WeaponsConfig::FIRST_STARTING_WEAPON_INDEX, WeaponsConfig::SECOND_STARTING_WEAPON_INDEX, equipped.front()));
  // `owned` refers to the player's own list, so this assignment is what changes the record.
  owned = std::move(equipped);

  Model::Player& player = CurrentPlayer();
  player.SetWeaponNameLeftHand(owned[0]);
  player.SetWeaponNameRightHand(owned[1]);
  player.Save();
}

const WeaponConfigDTO* WeaponsAdder::GetNextWeaponConfigDTO() {
  const WeaponsConfig& catalogue = Catalogue();
  const std::vector<std::string>& owned = CharacterWeapons();
  const auto& weapons = catalogue.Weapons();
  // Once the player owns as many names as the catalogue has entries, nothing new is picked: the
  // last pick comes back, or null if there has been none since Setup.
  if (owned.size() >= weapons.size()) return weaponConfigDto_;

  std::vector<const WeaponConfigDTO*> candidates;
  for (const auto& weapon : weapons)
    if (!Owns(owned, weapon.WeaponName())) candidates.push_back(&weapon);
  // Counts alone do not rule this out: a catalogue of A, A, B has three entries, yet owning A and
  // B leaves no candidate.
  if (candidates.empty())
    throw Engine::IndexOutOfRangeError(Engine::Format(
        "Index was outside the bounds of the array: the player owns {0} of {1} weapons, yet every weapon name of the "
        "weapons config is owned (the config repeats a name)",
        owned.size(), weapons.size()));

  int k = Engine::Random::Global().Next(static_cast<int>(candidates.size()));
  weaponConfigDto_ = candidates[static_cast<size_t>(k)];
  return weaponConfigDto_;
}

void WeaponsAdder::AddNewWeapon() {
  if (weaponConfigDto_ == nullptr)
    throw Engine::InvalidOperationError(
        "WeaponsAdder.AddNewWeapon: no weapon has been picked; GetNextWeaponConfigDTO picks the weapon to grant");
  std::vector<std::string>& owned = CharacterWeapons();
  // The pick is kept after the grant, so a second call without a new pick adds no duplicate name,
  // though it still resets the progress and saves.
  if (!Owns(owned, weaponConfigDto_->WeaponName())) owned.push_back(weaponConfigDto_->WeaponName());
  Model::Player& player = CurrentPlayer();
  player.SetWeaponProgress(0.0f);
  player.Save();
}

std::vector<std::string>& WeaponsAdder::CharacterWeapons() const { return CurrentPlayer().WeaponsNameList; }

Model::Player& WeaponsAdder::CurrentPlayer() const {
  if (!meta_) {
    // Setup stores both members together, so a config without a controller means the controller
    // was lost after Setup.
    if (config_ == nullptr) throw Engine::InvalidOperationError("WeaponsAdder: Setup has not been called");
    throw Engine::NullReferenceError("WeaponsAdder: the application controller is gone");
  }
  return meta_->Player();
}

const WeaponsConfig& WeaponsAdder::Catalogue() const {
  if (config_ == nullptr) throw Engine::InvalidOperationError("WeaponsAdder: Setup has not been called");
  return *config_;
}

}  // namespace Corvane::Configuration
