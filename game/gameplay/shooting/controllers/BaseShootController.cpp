#include "game/gameplay/shooting/controllers/BaseShootController.h"

#include "engine/audio/SoundSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Gameplay::Components {

ENGINE_REFLECT(BaseShootController) {
  type.Field("entity", &BaseShootController::entity_);
  type.Field("bulletShotDelay", &BaseShootController::bulletShotDelay_, Engine::NumberRange::NonNegative());
  type.Field("isObjDirty", &BaseShootController::isObjDirty_);
}

namespace {

constexpr const char* REFERENCE_SET_FORMAT = "<color=#1B8BB5>{0} has be setted for \"{1}\"</color> {2}";
constexpr const char* REFERENCE_MISSING_FORMAT = "<color=F700F9>{0} must be setting \"{1}\"</color> {2}";

// Wall-clock minutes, seconds and five decimals of the second, as the editor log shows them.
std::string WallClockStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto tenMicros = duration_cast<microseconds>(now).count() / 10;
  const long long fraction = tenMicros % 100000;
  const long long totalSeconds = tenMicros / 100000;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld.%05lld", (totalSeconds / 60) % 60, totalSeconds % 60, fraction);
  return buffer;
}

}  // namespace

void BaseShootController::OnCreate() {
  if (!entity_) throw Engine::NullReferenceError("The shoot controller has no entity");
  Engine::Ref<BaseShootController> self(this);
  entity_->Died.Subscribe([self] {
    if (BaseShootController* controller = self.Get()) controller->StopShooting();
  });
  entity_->ChangeStateIsActive.Subscribe([self](bool isActive) {
    if (BaseShootController* controller = self.Get()) controller->EntityOnChangeStateIsActive(isActive);
  });
}

void BaseShootController::LocalSetup(Launchers::Abstract::BaseLauncher* launcher, float rechargingTime,
                                     float shotsInterval, uint32_t ammoCount) {
  currentRechargingTime_ = rechargingTime;
  currentShotsInterval_ = shotsInterval;
  currentAmmoCount_ = ammoCount;
  currentLauncher_ = launcher;
  if (launcher == nullptr) throw Engine::NullReferenceError("The shoot controller has no launcher");
  // The direction is taken once: a later turn of this node does not move the aim.
  launcher->Setup(Node()->Layer(), Node()->Forward());
  // Room for the shots that can wait at once, so that queuing one never allocates mid-fight.
  queuedShots_.reserve(QueueRoom(bulletShotDelay_, shotsInterval, ammoCount));
  PrepareBolts();
}

size_t BaseShootController::QueueRoom(float delay, float interval, uint32_t ammoCount) {
  // At most one shot is decided per frame and one per interval, so no more than those of one
  // delay wait at once; the launched front is dropped once it is half the queue, which holds at
  // most twice the waiting shots. An interval shorter than a frame counts frames at 120 a second.
  const double perDelay = static_cast<double>(delay) / std::max(static_cast<double>(interval), 1.0 / 120.0);
  const double room = std::min(512.0, 2.0 * (std::ceil(perDelay) + 2.0) + static_cast<double>(ammoCount));
  return static_cast<size_t>(std::max(8.0, room));
}

void BaseShootController::PrepareBolts() {
  Launchers::Abstract::BaseLauncher* launcher = currentLauncher_.Get();
  if (launcher == nullptr) return;
  launcher->PrepareFor({currentShotsInterval_, currentAmmoCount_, currentRechargingTime_}, ExtraBoltsPerShot(),
                       FillsPoolAtOnce());
}

void BaseShootController::HandleShooting() {
  if (!isShooting_) return;
  const float dt = Engine::Time::DeltaTime();

  // Written as "not greater" so a NaN timer keeps recharging rather than firing.
  if (!(rechargingTimer_ > currentRechargingTime_)) {
    rechargingTimer_ += dt;
    return;
  }

  if (counterAmmoShotsInLoop_ == 0) OnBurst();

  if (counterAmmoShotsInLoop_ >= currentAmmoCount_) {
    counterAmmoShotsInLoop_ = 0;
    shootingTimer_ = 0.0f;
    rechargingTimer_ = 0.0f;
    return;
  }

  if (shootingTimer_ >= 0.0f) {
    OnShot();
    QueueShot();
    ++counterAmmoShotsInLoop_;
    shootingTimer_ -= currentShotsInterval_;
  }
  shootingTimer_ += dt;
}

void BaseShootController::StopShooting() {
  isShooting_ = false;
  shootingTimer_ = TIMER_SENTINEL;
}

void BaseShootController::EntityOnChangeStateIsActive(bool isActive) {
  if (isActive)
    isShooting_ = true;
  else
    StopShooting();
}

void BaseShootController::QueueShot() {
  Engine::World& world = *GetWorld();
  const QueuedShot shot{world.GetTime().gameTime + static_cast<double>(bulletShotDelay_), world.GetTime().frameCount};
  if (!launchRoutine_.IsNone() && world.Routines().IsRunning(launchRoutine_)) {
    queuedShots_.push_back(shot);
    return;
  }
  // The routine was ended (the node switched off): the shots it held are dropped.
  queuedShots_.clear();
  queuedHead_ = 0;
  queuedShots_.push_back(shot);
  launchRoutine_ = StartRoutine(LaunchQueuedShots());
}

Engine::Routine BaseShootController::LaunchQueuedShots() {
  for (;;) {
    // Resumes in this frame's routine phase, then in every next one's.
    co_await Engine::WaitSeconds{0.0};
    const Engine::TimeState& time = GetWorld()->GetTime();
    while (queuedHead_ < queuedShots_.size() && time.frameCount > queuedShots_[queuedHead_].frame &&
           time.gameTime + 1e-9 >= queuedShots_[queuedHead_].dueAt) {
      ++queuedHead_;
      GetWorld()->SafeCall(this, "LaunchShot", [this] { LaunchShot(); });
    }
    if (queuedHead_ == queuedShots_.size()) {
      queuedShots_.clear();
      queuedHead_ = 0;
    } else if (queuedHead_ * 2 >= queuedShots_.size()) {
      // Shots still waiting behind launched ones (a delay longer than the pause between bursts):
      // the launched front goes, so the queue keeps to its room.
      queuedShots_.erase(queuedShots_.begin(), queuedShots_.begin() + static_cast<long>(queuedHead_));
      queuedHead_ = 0;
    }
  }
}

void BaseShootController::LaunchShot() {
  // Each queued launch checks for itself: a stop or a death within the delay drops the shot.
  if (!isShooting_) return;
  // The counter as it stands now: normally including this shot, 0 when the burst was reset
  // in the meantime.
  const float damageMultiplier = entity_->ShotDamageMultiplier();
  const float speedMultiplier = entity_->BulletSpeedMultiplier();
  currentLauncher_->DoShot(counterAmmoShotsInLoop_, currentAmmoCount_, damageMultiplier, speedMultiplier);
  OnLaunched(damageMultiplier, speedMultiplier);
  Engine::Sounds::At(*this, currentLauncher_->ShotSound(), currentLauncher_->ShotPosition());
}

void BaseShootController::LogReferenceSet(const char* name) const {
  Engine::Log::Info(Engine::Format(REFERENCE_SET_FORMAT, name, Utils::EngineExtensions::GetPathToGO(Node()), WallClockStamp()));
}

void BaseShootController::LogReferenceMissing(const char* name) const {
  Engine::Log::Info(
      Engine::Format(REFERENCE_MISSING_FORMAT, name, Utils::EngineExtensions::GetPathToGO(Node()), WallClockStamp()));
}

void BaseShootController::OnCheckContent() {
  auto* found = GetComponentInChildren<Entities::Entity>(true);
  if (found == nullptr || entity_) return;
  entity_ = found;
  isObjDirty_ = true;
  LogReferenceSet("entity");
}

}  // namespace Corvane::Gameplay::Components
