#include "game/config/WeaponConfigDTO.h"

#include <utility>

#include "game/gameplay/shooting/launchers/settings/AutoNearestTargetLauncherSetting.h"
#include "game/gameplay/shooting/launchers/settings/DiagonalBurstLauncherSetting.h"
#include "game/gameplay/shooting/launchers/settings/ForwardByCurveLauncherSetting.h"

namespace Corvane::Configuration {

ENGINE_REFLECT(WeaponConfigDTO) {
  type.Field("itemName", &WeaponConfigDTO::itemName);
  type.Field("weaponName", &WeaponConfigDTO::weaponName_);
  type.Field("crossbowPrefab", &WeaponConfigDTO::crossbowPrefab_);
  type.Field("shotsInterval", &WeaponConfigDTO::shotsInterval_, Engine::NumberRange::Positive());
  type.Field("ammoCount", &WeaponConfigDTO::ammoCount_, Engine::NumberRange::Between(1, 100));
  type.Field("rechargingTime", &WeaponConfigDTO::rechargingTime_, Engine::NumberRange::NonNegative());
  type.Field("view", &WeaponConfigDTO::view_);
  type.Field("launcherSetting", &WeaponConfigDTO::launcherSetting_);
  // Content names the crossbow's component and the setting classes by name. Describing them
  // here makes sure each is known wherever a catalogue can load: nothing else in a build may
  // refer to them, and the linker would then leave their registrations out.
  Engine::DescriptionOf<Gameplay::Shooting::CrossbowView>();
  Engine::DescriptionOf<Gameplay::Components::Launchers::Settings::AutoNearestTargetLauncherSetting>();
  Engine::DescriptionOf<Gameplay::Components::Launchers::Settings::ForwardByCurveLauncherSetting>();
  Engine::DescriptionOf<Gameplay::Components::Launchers::Settings::DiagonalBurstLauncherSetting>();
}

WeaponConfigDTO::WeaponConfigDTO(std::string weaponName, LauncherSettingPtr launcherSetting, float shotsInterval,
                                 uint32_t ammoCount, float rechargingTime, WeaponVisualConfig view,
                                 Engine::TemplateRef<Gameplay::Shooting::CrossbowView> crossbowPrefab)
    : weaponName_(std::move(weaponName)),
      crossbowPrefab_(std::move(crossbowPrefab)),
      shotsInterval_(shotsInterval),
      ammoCount_(ammoCount),
      rechargingTime_(rechargingTime),
      view_(std::move(view)),
      launcherSetting_(std::move(launcherSetting)) {}

std::string WeaponConfigDTO::ArrayItemNameDefault() const { return "Weapon"; }

}  // namespace Corvane::Configuration
