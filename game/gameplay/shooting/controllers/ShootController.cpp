/*
 * Feeds an enemy's authored launcher and cadence to the base controller and turns the base's burst
 * and shot hooks into attack animations. OnCheckContent can fill launcher_, and OnCreate hands
 * whatever it holds to LocalSetup.
 */
#include "game/gameplay/shooting/controllers/ShootController.h"

#include "engine/core/SceneNode.h"

namespace Corvane::Gameplay::Components {

ENGINE_REFLECT(ShootController) {
  type.Base<BaseShootController>();
  type.Field("launcher", &ShootController::launcher_);
  type.Field("shotsInterval", &ShootController::shotsInterval_, Engine::NumberRange::Positive());
  type.Field("ammoCount", &ShootController::ammoCount_, Engine::NumberRange::Between(1, 100));
  type.Field("rechargingTime", &ShootController::rechargingTime_, Engine::NumberRange::NonNegative());
  type.Field("singleAnimationForBurst", &ShootController::singleAnimationForBurst_);
}

void ShootController::OnCreate() {
  BaseShootController::OnCreate();
  // Recharge first, interval second.
  LocalSetup(launcher_.Get(), rechargingTime_, shotsInterval_, ammoCount_);
}

IAttackAnimation* ShootController::Enemy() const { return dynamic_cast<IAttackAnimation*>(entity_.Get()); }

// OnBurst and OnShot test the flag in opposite ways, so one shot never starts the animation twice.
// With an ammoCount of 3, a burst plays it once with the flag set and three times without.
void ShootController::OnBurst() {
  if (!singleAnimationForBurst_) return;
  if (IAttackAnimation* enemy = Enemy()) enemy->PlayAttack();
}

void ShootController::OnShot() {
  if (singleAnimationForBurst_) return;
  if (IAttackAnimation* enemy = Enemy()) enemy->PlayAttack();
}

void ShootController::OnCheckContent() {
  // The search runs even when launcher_ is already set, so a missing launcher below this node is
  // logged either way. A reference already set is kept.
  auto* found = GetComponentInChildren<Launchers::Abstract::BaseLauncher>(true);
  if (found == nullptr) {
    LogReferenceMissing("launcher");
  } else if (!launcher_) {
    launcher_ = found;
    isObjDirty_ = true;
    LogReferenceSet("launcher");
  }
  BaseShootController::OnCheckContent();
}

}  // namespace Corvane::Gameplay::Components
