/*
 * Looks weapons up by name and checks the catalogue once its content is loaded. Two kinds of
 * finding are kept apart: a repeated name throws and so refuses the content, while a record that
 * cannot be equipped or fired is logged and the check goes on to the next one. The lookup and the
 * checks only read weapons_, so calling them again changes nothing.
 */
#include "game/config/WeaponsConfig.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/gameplay/shooting/launchers/DiagonalBurstLauncher.h"
#include "game/gameplay/shooting/launchers/settings/AutoNearestTargetLauncherSetting.h"
#include "game/gameplay/shooting/launchers/settings/DiagonalBurstLauncherSetting.h"
#include "game/gameplay/shooting/launchers/settings/ForwardByCurveLauncherSetting.h"

namespace Corvane::Configuration {

namespace Settings = Gameplay::Components::Launchers::Settings;

namespace {

// The setting classes a hand can make a launcher for; any other leaves the hand unable to fire.
bool HandCanFire(const WeaponConfigDTO::LauncherSettingPtr& setting) {
  const auto* record = setting.get();
  // A null setting fails all three casts and gives false. A class derived from one of the three
  // passes too, since dynamic_cast accepts any subclass.
  return dynamic_cast<const Settings::AutoNearestTargetLauncherSetting*>(record) != nullptr ||
         dynamic_cast<const Settings::ForwardByCurveLauncherSetting*>(record) != nullptr ||
         dynamic_cast<const Settings::DiagonalBurstLauncherSetting*>(record) != nullptr;
}

}  // namespace

// The field name is also the first part of the path OnCheckContent reports,
// /weapons/{index}/weaponName; a rename has to be made in both places.
ENGINE_REFLECT(WeaponsConfig) { type.Field("weapons", &WeaponsConfig::weapons_); }

WeaponsConfig::WeaponsConfig(std::vector<WeaponConfigDTO> weapons) : weapons_(std::move(weapons)) {}

// A linear scan; the reference points into weapons_ and is good only as long as this config lives.
const WeaponConfigDTO& WeaponsConfig::GetWeaponDataByName(std::string_view weaponName) const {
  for (const auto& weapon : weapons_)
    if (weapon.WeaponName() == weaponName) return weapon;
  throw Engine::InvalidOperationError(Engine::Format(
      "Sequence contains no matching element: the weapons config has no weapon named \"{0}\"", weaponName));
}

std::vector<std::string> WeaponsConfig::DuplicateWeaponNames() const {
  std::vector<std::string> repeated;
  for (size_t i = 0; i < weapons_.size(); ++i) {
    const std::string& name = weapons_[i].WeaponName();
    // Looks only at the records before i, so a first use never counts as a repeat. For bow, arc,
    // bow, bow, arc the result is bow (added at index 2), then arc (index 4); index 3 is dropped
    // by the search in repeated. Empty names count here like others.
    bool seenBefore = std::any_of(weapons_.begin(), weapons_.begin() + static_cast<std::ptrdiff_t>(i),
                                  [&name](const WeaponConfigDTO& w) { return w.WeaponName() == name; });
    if (seenBefore && std::find(repeated.begin(), repeated.end(), name) == repeated.end()) repeated.push_back(name);
  }
  return repeated;
}

namespace {

// A fan launcher with one bolt still turns it by the fan's first angle: with the automatic
// spacing (or any spacing but 0) the weapon's only bolt leaves off the forward axis.
void WarnAboutCrookedSingleBolt(const WeaponConfigDTO& weapon, const std::string& label) {
  // The cast gives null both for a missing setting and for another launcher class, so the caller
  // may pass every weapon without testing it first.
  auto fan = std::dynamic_pointer_cast<const Gameplay::Components::Launchers::Settings::DiagonalBurstLauncherSetting>(
      weapon.LauncherSetting());
  if (!fan || fan->CountBullets() != 1) return;
  // Asks the launcher class itself for the angle of bolt 0 in a fan of 1, so the formula is not
  // written twice.
  const float angle = Gameplay::Components::Launchers::DiagonalBurstLauncher::FanAngle(1, fan->SideAngleValue(), 0);
  if (std::fabs(angle) < 0.01f) return;
  Engine::Log::Warning(Engine::Format(
      "WeaponsConfig: {0} fires its single bolt {1} degrees off the forward axis (a fan of one bolt with "
      "sideAngleValue {2}); give it sideAngleValue 0 to fire straight ahead",
      label, Engine::FormatFixed(angle, 0), fan->SideAngleValue()));
}

}  // namespace

void WeaponsConfig::OnCheckContent() const {
  // Runs before the search for repeated names, because the throw there would end the check with
  // these messages unwritten.
  if (Engine::Assets::IsValidating()) LogUnusableWeapons();
  // Always, in the game too: the player record and the starting pair refer to weapons by name,
  // so a name given twice is refused at the later record.
  for (size_t i = 0; i < weapons_.size(); ++i) {
    const std::string& name = weapons_[i].WeaponName();
    // Compares with earlier records only. For bow, arc, bow the error arises at i = 2, j = 0: its
    // path names record 2 and its text weapon 0. Empty names are passed over, since two unnamed
    // records are not a clash; LogUnusableWeapons reports each of them.
    for (size_t j = 0; j < i; ++j)
      if (!name.empty() && weapons_[j].WeaponName() == name)
        throw Engine::ContentCheckError(
            Engine::Format("/weapons/{0}/weaponName", i),
            Engine::Format("the name \"{0}\" is already weapon {1}'s; every weapon needs a name of its own (the player "
                           "record and the starting weapons refer to weapons by name)",
                           name, j));
  }
}

void WeaponsConfig::LogUnusableWeapons() const {
  if (weapons_.size() < MIN_WEAPONS_COUNT)
    Engine::Log::Error(Engine::Format(
        "WeaponsConfig: {0} weapons listed; a new player's starting weapons are the 4th and the 7th, so at least {1} "
        "are needed",
        weapons_.size(), MIN_WEAPONS_COUNT));
  // Nothing here returns early, so one run lists every problem of every record, even when the
  // catalogue is too short.
  for (size_t i = 0; i < weapons_.size(); ++i) {
    const WeaponConfigDTO& weapon = weapons_[i];
    std::string label = Engine::Format("weapon {0} (\"{1}\")", i, weapon.WeaponName());
    if (weapon.WeaponName().empty())
      Engine::Log::Error(Engine::Format("WeaponsConfig: {0} has no name; the player record cannot refer to it", label));
    if (!weapon.CrossbowPrefab())
      Engine::Log::Error(Engine::Format("WeaponsConfig: {0} has no crossbow model", label));
    if (!weapon.LauncherSetting())
      Engine::Log::Error(Engine::Format("WeaponsConfig: {0} has no launcher setting; a hand with it cannot fire", label));
    else if (!HandCanFire(weapon.LauncherSetting()))
      Engine::Log::Error(Engine::Format(
          "WeaponsConfig: {0} has a launcher setting no hand launcher takes (use AutoNearestTargetLauncherSetting, "
          "ForwardByCurveLauncherSetting or DiagonalBurstLauncherSetting)",
          label));
    WarnAboutCrookedSingleBolt(weapon, label);
  }
}

}  // namespace Corvane::Configuration
