/*
 * Gives one hand its launcher from weapon data and adds skill bolts to each shot it fires.
 * ChangeLauncher picks the launcher class by the setting's runtime type, keeps the result in
 * launcher_ and passes it on with the cadence to LocalSetup. SetupLaunchPivot works on launcher_,
 * so it has to follow ChangeLauncher, and again after each weapon change. ExtraBoltsPerShot and
 * OnLaunched collect the same list from volleyStats_, so the pool is sized for the bolts that are
 * really fired.
 */
#include "game/gameplay/shooting/controllers/DynamicShootController.h"

#include <memory>

#include "engine/core/Errors.h"
#include "game/gameplay/shooting/launchers/AutoNearestTargetLauncher.h"
#include "game/gameplay/shooting/launchers/DiagonalBurstLauncher.h"
#include "game/gameplay/shooting/launchers/ForwardByCurveLauncher.h"

namespace Corvane::Gameplay::Components::Launchers {

ENGINE_REFLECT(DynamicShootController) {
  type.Base<BaseShootController>();
  type.Field("rootLauncher", &DynamicShootController::rootLauncher_);
}

namespace {

// Adds the launcher for `setting` when it is of the launcher's setting class (or derived).
template <class TLauncher, class TSetting>
Abstract::BaseLauncher* TryAdd(Engine::SceneNode& root, const Configuration::WeaponConfigDTO::LauncherSettingPtr& setting) {
  // The cast comes before AddComponent, so a mismatch leaves the node untouched. A null setting
  // casts to null and fails here too.
  auto typed = std::dynamic_pointer_cast<const TSetting>(setting);
  if (!typed) return nullptr;
  auto* launcher = root.AddComponent<TLauncher>();
  launcher->SetupSetting(std::move(typed));
  return launcher;
}

}  // namespace

void DynamicShootController::ChangeLauncher(const Configuration::WeaponConfigDTO& weaponData) {
  const auto& setting = weaponData.LauncherSetting();
  Engine::SceneNode& root = *rootLauncher_;
  // Tested in this order, so a setting derived from the homing one still gets a homing launcher.
  Abstract::BaseLauncher* created = TryAdd<AutoNearestTargetLauncher, Settings::AutoNearestTargetLauncherSetting>(root, setting);
  if (created == nullptr) created = TryAdd<ForwardByCurveLauncher, Settings::ForwardByCurveLauncherSetting>(root, setting);
  if (created == nullptr) created = TryAdd<DiagonalBurstLauncher, Settings::DiagonalBurstLauncherSetting>(root, setting);
  // Thrown before launcher_ and the cadence change, so the previous launcher stays in use.
  if (created == nullptr) throw Engine::NotSupportedError("");
  launcher_ = created;
  // LocalSetup also prepares the pool, so extra bolts are counted only if SetupVolley ran earlier.
  LocalSetup(created, weaponData.RechargingTime(), weaponData.ShotsInterval(), weaponData.AmmoCount());
}

// The list is collected at launch, not when the shot was decided, so a skill gained during the
// shot delay already counts.
void DynamicShootController::OnLaunched(float shotDamageMultiplier, float bulletSpeedMultiplier) {
  if (volleyStats_ == nullptr) return;
  Abstract::BaseLauncher* launcher = CurrentLauncher();
  if (launcher == nullptr) return;
  Skills::ExtraBoltList bolts;
  volleyStats_->CollectExtraBolts(bolts);
  for (const Skills::ExtraBolt& bolt : bolts)
    launcher->DoExtraBolt(bolt, outwardSign_, shotDamageMultiplier, bulletSpeedMultiplier);
}

int DynamicShootController::ExtraBoltsPerShot() const {
  if (volleyStats_ == nullptr) return 0;
  Skills::ExtraBoltList bolts;
  volleyStats_->CollectExtraBolts(bolts);
  return static_cast<int>(bolts.Size());
}

void DynamicShootController::SetupLaunchPivot(const Shooting::CrossbowView& weaponView) {
  launcher_->SetPivot(weaponView.LaunchTransform());
}

}  // namespace Corvane::Gameplay::Components::Launchers
