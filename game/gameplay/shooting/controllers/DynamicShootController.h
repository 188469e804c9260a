#pragma once
// DynamicShootController: the shooter of one of the character's hands. Its launcher is made at
// run time from the hand's weapon, and its bullets leave from the crossbow in that hand. The
// bullets belong to the launcher's pool, not to this controller.
#include "engine/core/SceneNode.h"
#include "game/config/WeaponConfigDTO.h"
#include "game/gameplay/shooting/CrossbowView.h"
#include "game/gameplay/shooting/controllers/BaseShootController.h"

namespace Corvane::Gameplay::Components::Launchers {

class DynamicShootController : public BaseShootController {
  ENGINE_REFLECTED(DynamicShootController);

 public:
  Engine::SceneNode* RootLauncher() const { return rootLauncher_.Get(); }
  void SetRootLauncher(Engine::SceneNode* node) { rootLauncher_ = node; }
  Abstract::BaseLauncher* Launcher() const { return launcher_.Get(); }

  // Adds to `rootLauncher` the launcher matching the class of the weapon's setting, hands it
  // the weapon's own (shared) setting and takes the weapon's cadence. Engine::NotSupportedError
  // for a missing setting or one of another class; nothing is added then.
  void ChangeLauncher(const Configuration::WeaponConfigDTO& weaponData);
  // The hand's bullets leave from the crossbow's muzzle.
  void SetupLaunchPivot(const Shooting::CrossbowView& weaponView);

 private:
  Engine::Ref<Engine::SceneNode> rootLauncher_;
  Engine::Ref<Abstract::BaseLauncher> launcher_;
};

}  // namespace Corvane::Gameplay::Components::Launchers
