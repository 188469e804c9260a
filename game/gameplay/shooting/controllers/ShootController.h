#pragma once
// ShootController: an enemy's shooter. Its launcher and cadence are authored on the enemy's
// template; it drives the enemy's attack animation, once per burst or once per shot.
#include "game/gameplay/shooting/controllers/BaseShootController.h"
#include "game/gameplay/shooting/controllers/IAttackAnimation.h"

namespace Corvane::Gameplay::Components {

class ShootController : public BaseShootController {
  ENGINE_REFLECTED(ShootController);

 public:
  Launchers::Abstract::BaseLauncher* Launcher() const { return launcher_.Get(); }
  void SetLauncher(Launchers::Abstract::BaseLauncher* launcher) { launcher_ = launcher; }
  float ShotsInterval() const { return shotsInterval_; }
  void SetShotsInterval(float seconds) { shotsInterval_ = seconds; }
  uint32_t AmmoCount() const { return ammoCount_; }
  void SetAmmoCount(uint32_t count) { ammoCount_ = count; }
  float RechargingTime() const { return rechargingTime_; }
  void SetRechargingTime(float seconds) { rechargingTime_ = seconds; }
  bool SingleAnimationForBurst() const { return singleAnimationForBurst_; }
  void SetSingleAnimationForBurst(bool single) { singleAnimationForBurst_ = single; }

  // The base subscriptions, then the cadence from the authored values.
  void OnCreate() override;
  // Fills an empty `launcher` with the first one on this node or below (logging when there is
  // none), then runs the base check.
  void OnCheckContent() override;

 protected:
  void OnBurst() override;
  void OnShot() override;

 private:
  // The entity as an enemy; nullptr when it plays no animation.
  IAttackAnimation* Enemy() const;

  Engine::Ref<Launchers::Abstract::BaseLauncher> launcher_;
  float shotsInterval_ = 0.0f;
  uint32_t ammoCount_ = 0;
  float rechargingTime_ = 0.0f;
  bool singleAnimationForBurst_ = false;
};

}  // namespace Corvane::Gameplay::Components
