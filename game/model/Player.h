#pragma once
// Player: everything the player has earned, one record kept as one JSON document in the
// preferences store (Utils::Prefs, key "PlayerData"). The application controller loads it once
// at start-up and every other part changes that same object and saves it.
//
// The document has the seven stored members below, in this order and under these names, and is
// written compact:
//   {"CompletedLevels":0,"SessionCount":2,"IsTutorialComplete":false,"WeaponsNameList":[],
//    "weaponNameRightHand":"","weaponNameLeftHand":"","weaponProgress":0.0}
// An empty hand name means no weapon in that hand; weaponProgress always carries a decimal point.
// When reading, a missing member keeps its default and an unknown one is ignored, so older and
// newer builds read each other's records. A member of the right type whose value is out of its
// range (a negative count, a count past 32 bits, a progress below 0 or above
// MAX_WEAPON_PROGRESS) is damage of that member alone: it keeps its default, the rest is read.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::Configuration {
class WeaponConfigDTO;
class WeaponsConfig;
}  // namespace Corvane::Configuration

namespace Corvane::Model {

class Player {
 public:
  // The most weapon progress a record holds; more is out of range when read, and adding stops here.
  static constexpr float MAX_WEAPON_PROGRESS = 1e9f;

  // Number of levels won; the menu offers level CompletedLevels + 1.
  int CompletedLevels = 0;
  // Number of the next launch: start-up reports it, then adds 1 and saves.
  int SessionCount = 1;
  bool IsTutorialComplete = false;
  // The weapons the player owns (weapon catalogue names), in the order they were granted.
  std::vector<std::string> WeaponsNameList;

  Player() = default;

  // One more launch, one more level won: the counts stop at the largest 32-bit number instead of
  // wrapping round to negative ones.
  void AddSession();
  void AddCompletedLevel();
  // The number of the level after the won ones, CompletedLevels + 1 (at most the largest count).
  int NextLevelNumber() const;

  // The stored record, or a new one that is saved at once. A damaged stored record is kept aside
  // by Prefs and replaced by a new one too.
  static Player Load();
  // Stores the record (the preferences store writes it to the disk at the end of the frame) and
  // refreshes the analytics profile: exactly one profile report per save.
  void Save();

  // Empty when the hand holds no weapon.
  const std::string& WeaponNameRightHand() const { return weaponNameRightHand_; }
  void SetWeaponNameRightHand(std::string name) { weaponNameRightHand_ = std::move(name); }
  const std::string& WeaponNameLeftHand() const { return weaponNameLeftHand_; }
  void SetWeaponNameLeftHand(std::string name) { weaponNameLeftHand_ = std::move(name); }
  // Percent towards the next weapon; 100 or more means one can be claimed, and it may go past 100.
  float WeaponProgress() const { return weaponProgress_; }
  void SetWeaponProgress(float progress) { weaponProgress_ = progress; }
  // Adds `increment` to the progress, which stays within 0 and MAX_WEAPON_PROGRESS.
  void AddWeaponProgress(float increment);

  // The catalogue record of a weapon name: weaponsConfig.GetWeaponDataByName(weaponName), with
  // its Engine::InvalidOperationError for a name the catalogue does not hold.
  [[deprecated("Use either WeaponsConfig.GetWeaponDataByName")]]
  const Configuration::WeaponConfigDTO& GetWeaponConfigByName(std::string_view weaponName,
                                                              const Configuration::WeaponsConfig& weaponsConfig) const;

  // The stored document (see above). An Engine::ArgumentError when a name is not UTF-8 text.
  std::string ToJson() const;
  // The record a stored document describes. When the document is not a JSON object (or nests
  // deeper than stored JSON may) or a member has the wrong type, the answer is none and `problem`
  // (when given) says what is wrong. Members out of their range keep their defaults; each adds a
  // line to `fallbacks` (when given) naming the member and its stored value.
  static std::optional<Player> FromJson(std::string_view json, std::string* problem = nullptr,
                                        std::vector<std::string>* fallbacks = nullptr);

  bool operator==(const Player&) const = default;

 private:
  std::string weaponNameRightHand_;
  std::string weaponNameLeftHand_;
  float weaponProgress_ = 0.0f;
};

}  // namespace Corvane::Model
