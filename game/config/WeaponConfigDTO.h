#pragma once
// WeaponConfigDTO: one crossbow of the weapon catalogue — its model in the hand, the cadence of
// its bursts, its menu presentation and the shot pattern it fires. A weapon is known everywhere
// by its name: the player record stores names, and every reader looks the record up in the
// catalogue (exact, case-sensitive comparison).
//
// The launcher setting is held with its concrete class ("$type" in content) so one catalogue
// can mix shot patterns. The record is shared, not copied: the hand's launcher fires with the
// catalogue's own setting instance.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "game/config/WeaponVisualConfig.h"
#include "game/gameplay/shooting/CrossbowView.h"
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherSetting.h"
#include "game/utils/SerializableItemWithName.h"

namespace Corvane::Configuration {

class WeaponConfigDTO : public Utils::SerializableItemWithName {
  ENGINE_REFLECTED(WeaponConfigDTO);

 public:
  using LauncherSettingPtr = std::shared_ptr<const Gameplay::Components::Launchers::Abstract::BaseLauncherSetting>;

  WeaponConfigDTO() = default;
  // A weapon put together in code (tools, tests); content builds records field by field.
  explicit WeaponConfigDTO(std::string weaponName, LauncherSettingPtr launcherSetting = nullptr,
                           float shotsInterval = 0.0f, uint32_t ammoCount = 0, float rechargingTime = 0.0f,
                           WeaponVisualConfig view = {},
                           Engine::TemplateRef<Gameplay::Shooting::CrossbowView> crossbowPrefab = nullptr);

  // The weapon's identity; player records refer to it.
  const std::string& WeaponName() const { return weaponName_; }
  // The crossbow model put into the character's hand and the menu character's hand; its
  // LaunchTransform is where the hand's bullets leave from.
  const Engine::TemplateRef<Gameplay::Shooting::CrossbowView>& CrossbowPrefab() const { return crossbowPrefab_; }
  // Seconds between the shots of one burst.
  float ShotsInterval() const { return shotsInterval_; }
  // Shots per burst.
  uint32_t AmmoCount() const { return ammoCount_; }
  // Seconds of recharge between bursts.
  float RechargingTime() const { return rechargingTime_; }
  const WeaponVisualConfig& View() const { return view_; }
  // The shot pattern; its class decides the hand's launcher. Null when the content names none
  // (the hand then cannot fire; --validate reports it).
  const LauncherSettingPtr& LauncherSetting() const { return launcherSetting_; }

  std::string ArrayItemNameDefault() const override;

 private:
  std::string weaponName_;
  Engine::TemplateRef<Gameplay::Shooting::CrossbowView> crossbowPrefab_;
  float shotsInterval_ = 0.0f;
  uint32_t ammoCount_ = 0;
  float rechargingTime_ = 0.0f;
  WeaponVisualConfig view_;
  LauncherSettingPtr launcherSetting_;
};

}  // namespace Corvane::Configuration
