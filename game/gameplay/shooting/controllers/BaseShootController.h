#pragma once
// BaseShootController: the cadence of one shooter (an enemy, or one of the character's hands).
// Shots come in bursts of `currentAmmoCount`, one interval apart, with a recharge between
// bursts. Each decided shot reaches the launcher `bulletShotDelay` seconds later, so an attack
// animation started with the shot plays before the bullets appear.
//
// The shots waiting for their delay are kept in a queue by game time, walked in the routine
// phase of each frame by one routine of the controller (not one routine per shot); switching the
// controller's node off ends that routine and drops the shots still waiting.
//
// Both timers start at the largest finite float. That value means "already run out": it is
// above any recharge and never below 0, so a fresh controller fires its first burst at once,
// one shot per frame (taking an interval off the sentinel leaves it there).
//
// The controller follows its entity: shooting while active, idle once deactivated or dead.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/gameplay/entities/Entity.h"
#include "game/gameplay/shooting/launchers/abstract/BaseLauncher.h"

namespace Corvane::Gameplay::Components {

class BaseShootController : public Engine::Component {
  ENGINE_REFLECTED(BaseShootController);

 public:
  static constexpr float TIMER_SENTINEL = std::numeric_limits<float>::max();

  // Read-only views of the cadence, for the developer panel and tests.
  bool IsShooting() const { return isShooting_; }
  float ShootingTimer() const { return shootingTimer_; }
  float RechargingTimer() const { return rechargingTimer_; }
  float CurrentRechargingTime() const { return currentRechargingTime_; }
  float CurrentShotsInterval() const { return currentShotsInterval_; }
  uint32_t CurrentAmmoCount() const { return currentAmmoCount_; }
  uint32_t CounterAmmoShotsInLoop() const { return counterAmmoShotsInLoop_; }
  Launchers::Abstract::BaseLauncher* CurrentLauncher() const { return currentLauncher_.Get(); }

  Entities::Entity* GetEntity() const { return entity_.Get(); }
  void SetEntity(Entities::Entity* entity) { entity_ = entity; }
  float BulletShotDelay() const { return bulletShotDelay_; }
  void SetBulletShotDelay(float seconds) { bulletShotDelay_ = seconds; }
  bool IsObjDirty() const { return isObjDirty_; }

  // Subscribes to the entity's death and active state (never unsubscribed: the entity and its
  // shooters live and die together on one template).
  void OnCreate() override;
  void OnUpdate() override { HandleShooting(); }
  // Fills an empty `entity` with the first one on this node or below.
  void OnCheckContent() override;

  // Has the launcher fill its pool with the bolts this cadence can have in flight at once
  // (BaseLauncher::PrepareFor), extra bolts included. Done by LocalSetup; again when what a shot
  // fires changes (the hero takes a shot-pattern skill).
  void PrepareBolts();

 protected:
  void LocalSetup(Launchers::Abstract::BaseLauncher* launcher, float rechargingTime, float shotsInterval,
                  uint32_t ammoCount);
  // One cadence step: at most one shot is decided per frame; a long frame does not catch up.
  void HandleShooting();
  // At the start of every burst, before its first OnShot.
  virtual void OnBurst() {}
  // For every decided shot, before its delayed launch is scheduled.
  virtual void OnShot() {}
  // The bolts each shot adds to the launcher's own pattern.
  virtual int ExtraBoltsPerShot() const { return 0; }
  // Whether the launcher's pool is filled in the frame it is prepared (a shooter that fires
  // at once), rather than a few bolts a frame.
  virtual bool FillsPoolAtOnce() const { return false; }
  // Right after the launcher has fired a shot, with the multipliers it was fired with.
  virtual void OnLaunched(float /*shotDamageMultiplier*/, float /*bulletSpeedMultiplier*/) {}
  void StartShooting() { isShooting_ = true; }
  // Keeps the shot count and the recharge: a controller started again finishes the burst in
  // progress (or fires the whole next one) one shot per frame.
  void StopShooting();

  // The validation log line for a reference filled in; `name` is the reference's name.
  void LogReferenceSet(const char* name) const;
  void LogReferenceMissing(const char* name) const;

  Engine::Ref<Entities::Entity> entity_;
  bool isObjDirty_ = false;

 private:
  void EntityOnChangeStateIsActive(bool isActive);
  // Queues a decided shot for launch bulletShotDelay seconds from now.
  void QueueShot();
  // Launches the queued shots that are due, every frame while any may come.
  Engine::Routine LaunchQueuedShots();
  void LaunchShot();
  // The queue room LocalSetup reserves for this delay and cadence.
  static size_t QueueRoom(float delay, float interval, uint32_t ammoCount);

  float bulletShotDelay_ = 0.0f;
  Engine::Ref<Launchers::Abstract::BaseLauncher> currentLauncher_;
  bool isShooting_ = false;
  float shootingTimer_ = TIMER_SENTINEL;
  float rechargingTimer_ = TIMER_SENTINEL;
  float currentRechargingTime_ = 0.0f;
  float currentShotsInterval_ = 0.0f;
  uint32_t currentAmmoCount_ = 0;
  uint32_t counterAmmoShotsInLoop_ = 0;
  // The queued shots, from queuedHead_ on, oldest first: each is due at a game time, and never
  // in the frame it was decided in.
  struct QueuedShot {
    double dueAt;
    uint64_t frame;
  };
  std::vector<QueuedShot> queuedShots_;
  size_t queuedHead_ = 0;
  Engine::RoutineHandle launchRoutine_;
};

}  // namespace Corvane::Gameplay::Components
