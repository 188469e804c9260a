#pragma once
// DynamicShootController: the shooter of one of the character's hands. Its launcher is made at
// run time from the hand's weapon, and its bullets leave from the crossbow in that hand. The
// bullets belong to the launcher's pool, not to this controller.
//
// Every shot also carries the bolts of the character's shot-pattern skills: after the weapon's
// own pattern the controller reads the StatsMultiplier's pattern lists and fires each extra bolt
// from the same launcher (and pool), with the shot's damage and speed multipliers.
#include "engine/core/SceneNode.h"
#include "game/config/WeaponConfigDTO.h"
#include "game/gameplay/shooting/CrossbowView.h"
#include "game/gameplay/shooting/controllers/BaseShootController.h"
#include "game/gameplay/skills/StatsMultiplier.h"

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
  // Where the hand reads its shot-pattern skills (owned by the character, which outlives its
  // hands), and which way is outward for this hand: +1 for the right hand, -1 for the left.
  void SetupVolley(const Skills::StatsMultiplier* stats, float outwardSign) {
    volleyStats_ = stats;
    outwardSign_ = outwardSign;
  }
  float OutwardSign() const { return outwardSign_; }

 protected:
  void OnLaunched(float shotDamageMultiplier, float bulletSpeedMultiplier) override;
  // The shot-pattern skills' bolts.
  int ExtraBoltsPerShot() const override;
  // The hero fires from the level's first frames, and takes skills in the offer's frame.
  bool FillsPoolAtOnce() const override { return true; }

 private:
  Engine::Ref<Engine::SceneNode> rootLauncher_;
  Engine::Ref<Abstract::BaseLauncher> launcher_;
  const Skills::StatsMultiplier* volleyStats_ = nullptr;
  float outwardSign_ = 1.0f;
};

}  // namespace Corvane::Gameplay::Components::Launchers
