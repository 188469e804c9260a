#include "game/gameplay/shooting/launchers/abstract/BaseLauncher.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "game/utils/Attributes/LayerAttribute.h"

namespace Corvane::Gameplay::Components::Launchers::Abstract {

using Shooting::Bullets::Bullet;

ENGINE_REFLECT(BaseLauncher) {
  type.Field("launchPivot", &BaseLauncher::launchPivot_);
  type.Field("useLaunchPivotDirection", &BaseLauncher::useLaunchPivotDirection_);
  type.Field("ownerLayer", &BaseLauncher::ownerLayer_, Utils::Attributes::LayerAttribute{});
  type.Field("direction", &BaseLauncher::direction_);
  type.Field("shotSound", &BaseLauncher::shotSound_);
}

Engine::Vec3 BaseLauncher::ShotPosition() const {
  if (const Engine::SceneNode* pivot = launchPivot_.Get()) return pivot->Position();
  return Node() != nullptr ? Node()->Position() : Engine::Vec3();
}

Engine::Vec3 BaseLauncher::Direction() const {
  if (!useLaunchPivotDirection_) return direction_;
  Engine::Vec3 forward = launchPivot_->Forward();
  // Flattening comes before normalising, so a tilted pivot still gives unit length: (0, 0.6, 0.8)
  // becomes (0, 0, 1).
  forward.y = 0.0f;
  return forward.Normalized();
}

// Call before the first shot: GetBulletInstance sets the layer only on bullets it creates, not on
// reused ones.
void BaseLauncher::Setup(int ownerLayer, const Engine::Vec3& direction) {
  ownerLayer_ = ownerLayer;
  direction_ = direction;
}

void BaseLauncher::DoExtraBolt(const Skills::ExtraBolt& bolt, float outwardSign, float shotDamageMultiplier,
                               float bulletSpeedMultiplier) {
  const Engine::Vec3 aim = Direction();
  const Engine::Vec3 direction = Engine::Quat::Euler(0.0f, bolt.angle, 0.0f) * aim;
  const Engine::Vec3 across = Engine::Quat::Euler(0.0f, 90.0f, 0.0f) * aim;
  const Engine::Vec3 offset = across * (bolt.outward * outwardSign) + aim * bolt.ahead;
  FireExtraBolt(direction, offset, BulletDamage() * shotDamageMultiplier, BulletSpeed() * bulletSpeedMultiplier);
}

void BaseLauncher::FireExtraBolt(const Engine::Vec3& direction, const Engine::Vec3& offset, float damage, float speed) {
  Bullet* bullet = GetBulletInstance<Bullet>(direction);
  bullet->Node()->Translate(offset);
  bullet->Setup(speed, damage, direction);
}

void BaseLauncher::OnCreate() {
  thisTransform_ = Node();
  created_ = true;
  if (fillTarget_ > PoolSize()) RequestFill(fillAtOnce_);
}

int BaseLauncher::BoltsInFlight(const Cadence& cadence, int boltsPerShot, float speed, float reach) {
  if (boltsPerShot <= 0 || cadence.shots == 0 || !(speed > 0.0f) || !(reach > 0.0f)) return 0;
  // The longest a bolt flies before it leaves the bullets destructor's volume; one that hits
  // something first comes back sooner.
  const double flight = static_cast<double>(reach) / static_cast<double>(speed);
  const double interval = std::max(0.0, static_cast<double>(cadence.interval));
  // A burst takes (shots - 1) intervals, then the recharge runs before the next one begins: in
  // any span of one flight, at most floor(flight / period) + 1 bursts start.
  const double period = interval * static_cast<double>(cadence.shots - 1) + std::max(0.0, static_cast<double>(cadence.recharge));
  double shots = period > 0.0 ? (std::floor(flight / period) + 1.0) * static_cast<double>(cadence.shots)
                              : static_cast<double>(MAX_BOLTS_AHEAD);
  // Nor more than one shot per interval.
  if (interval > 0.0) shots = std::min(shots, std::floor(flight / interval) + 1.0);
  // One shot more: a shot may leave in the frame in which the oldest bolt is switched off.
  const double bolts = (shots + 1.0) * static_cast<double>(boltsPerShot);
  return static_cast<int>(std::min(bolts, static_cast<double>(MAX_BOLTS_AHEAD)));
}

void BaseLauncher::PrepareFor(const Cadence& cadence, int extraBoltsPerShot, bool atOnce) {
  if (WaitsOnlyForShots()) return;
  const auto* manager = Shooting::Bullets::BulletsManager::Instance();
  if (manager == nullptr || manager->ParticleRoot() == nullptr) return;
  const int count = BoltsInFlight(cadence, BoltsPerShot() + std::max(0, extraBoltsPerShot), BulletSpeed(), manager->BoltReach());
  fillTarget_ = std::max(fillTarget_, count);
  fillAtOnce_ = fillAtOnce_ || atOnce;
  if (created_ && fillTarget_ > PoolSize()) RequestFill(atOnce);
}

void BaseLauncher::RequestFill(bool atOnce) {
  auto* manager = Shooting::Bullets::BulletsManager::Instance();
  if (manager == nullptr) return;
  // Room for the whole pool now, in the frame the launcher is made.
  MakeRoomFor(static_cast<size_t>(fillTarget_));
  if (atOnce)
    FillPool(fillTarget_);
  else
    manager->QueuePoolFill(*this, [](Engine::Component& component, int budget, bool mayMake) {
      auto& launcher = static_cast<BaseLauncher&>(component);
      const int given = launcher.FillSome(budget, mayMake);
      return Shooting::Bullets::BulletsManager::FillResult{given, launcher.FillPending()};
    });
}

int BaseLauncher::FillSome(int budget, bool mayMake) {
  const int before = PoolSize();
  GrowPool(std::min(fillTarget_, before + std::max(0, budget)), mayMake);
  return PoolSize() - before;
}

bool BaseLauncher::FillPending() const { return fillTarget_ > PoolSize(); }

void BaseLauncher::FillPool(int count) { GrowPool(count, true); }

Bullet* BaseLauncher::TakeSpare(const std::type_info& bulletClass) {
  auto* manager = Shooting::Bullets::BulletsManager::Instance();
  if (manager == nullptr) return nullptr;
  const auto& view = BulletViewPrefab();
  Bullet* spare = manager->TakeSpare(view.Get(), bulletClass, ownerLayer_);
  if (spare == nullptr) return nullptr;
  spare->SetPoolOwner(this);
  MakeRoomFor(static_cast<size_t>(PoolSize()) + 1);
  return spare;
}

void BaseLauncher::GrowPool(int count, bool mayMake) {
  if (PoolSize() >= count || Node() == nullptr) return;
  MakeRoomFor(static_cast<size_t>(count));
  // Spares of this pool's class: those of the bullet the pool's shots take.
  while (PoolSize() < count) {
    Bullet* spare = TakeSpare(BulletClass());
    if (spare == nullptr) break;
    PushWaiting(spare);
  }
  if (!mayMake || PoolSize() >= count) return;
  Engine::SceneNode* spawn = launchPivot_ ? launchPivot_.Get() : Node();
  const Engine::Vec3 position = spawn->Position();
  Bullet* made = nullptr;
  while (PoolSize() < count) {
    Bullet* bullet = MakeBullet(position, Engine::Quat::Identity());
    // Made switched on, so its collider is registered and its trail has played once, then
    // switched off: as a bullet that has come back, without raising Deactivated.
    bullet->Node()->SetActive(false);
    PushWaiting(bullet);
    made = bullet;
  }
  // The hits of these bolts find their effects ready too.
  auto* manager = Shooting::Bullets::BulletsManager::Instance();
  if (made != nullptr && manager != nullptr && made->ViewComponent() != nullptr)
    manager->PrepareEffects(*made->ViewComponent());
}

Bullet* BaseLauncher::MakeBullet(const Engine::Vec3& position, const Engine::Quat& rotation) {
  return NewBullet<Bullet>(position, rotation);
}

void BaseLauncher::Subscribe(Bullet& bullet) {
  // Once per bullet, whichever pool it serves later: the handler asks the bullet for its owner.
  bullet.Deactivated.Subscribe([](Bullet* deactivated) { BulletCameBack(deactivated); });
}

void BaseLauncher::BulletCameBack(Bullet* bullet) {
  // The bullet may outlive its launcher (it flies on after an enemy is destroyed), and a
  // launcher switched off keeps no bullets: either way it goes to the spares.
  if (auto* launcher = static_cast<BaseLauncher*>(bullet->PoolOwner())) {
    // Switched off while waiting (or twice): it is where it belongs already.
    if (!launcher->BulletOnDeactivated(bullet) || launcher->IsActiveAndEnabled()) return;
  }
  if (auto* manager = Shooting::Bullets::BulletsManager::Instance()) manager->StoreSpare(*bullet);
}

bool BaseLauncher::BulletOnDeactivated(Bullet* bullet) {
  // A bullet switched off twice (or while waiting) is queued only once.
  const int slot = bullet->PoolSlot();
  if (slot < 0 || slot >= static_cast<int>(activeBullets_.size()) || activeBullets_[slot].Get() != bullet) return false;
  // The last one in flight takes the freed slot.
  if (slot + 1 != static_cast<int>(activeBullets_.size())) {
    activeBullets_[slot] = std::move(activeBullets_.back());
    if (Bullet* moved = activeBullets_[slot].Get()) moved->SetPoolSlot(slot);
  }
  activeBullets_.pop_back();
  bullet->SetPoolSlot(-1);
  if (IsActiveAndEnabled()) PushWaiting(bullet);
  return true;
}

void BaseLauncher::MakeRoomFor(size_t bullets) {
  if (activeBullets_.capacity() < bullets) activeBullets_.reserve(std::max(bullets, activeBullets_.capacity() * 2));
  if (waiting_.size() >= bullets) return;
  // The ring unrolled into a larger one, oldest first.
  std::vector<Engine::Ref<Bullet>> larger(std::max(bullets, waiting_.size() * 2));
  for (size_t i = 0; i < waitingCount_; ++i) larger[i] = std::move(waiting_[(waitingHead_ + i) % waiting_.size()]);
  waiting_ = std::move(larger);
  waitingHead_ = 0;
}

void BaseLauncher::PushWaiting(Bullet* bullet) {
  // Room for the whole pool is made as it grows; a bullet made elsewhere still finds some.
  if (waitingCount_ == waiting_.size()) MakeRoomFor(waitingCount_ + 1);
  waiting_[(waitingHead_ + waitingCount_) % waiting_.size()] = bullet;
  ++waitingCount_;
}

Bullet* BaseLauncher::TakeWaiting() {
  Bullet* bullet = nullptr;
  // Bullets destroyed behind the pool's back (the level's bullets root cleared) are dropped.
  while (bullet == nullptr && waitingCount_ > 0) {
    Engine::Ref<Bullet>& front = waiting_[waitingHead_];
    bullet = front.Get();
    front.Reset();
    // One kept as a spare while waiting here (its level going) is no longer this pool's.
    if (bullet != nullptr && bullet->IsSpare()) bullet = nullptr;
    waitingHead_ = (waitingHead_ + 1) % waiting_.size();
    --waitingCount_;
  }
  return bullet;
}

void BaseLauncher::OnDisable() {
  // A launcher switched off after it has fought (its enemy gone) fills no more.
  fillTarget_ = 0;
  auto* manager = Shooting::Bullets::BulletsManager::Instance();
  while (Bullet* bullet = TakeWaiting()) {
    if (manager != nullptr)
      manager->StoreSpare(*bullet);
    else if (bullet->Node() != nullptr)
      GetWorld()->Destroy(bullet->Node());
  }
}

}  // namespace Corvane::Gameplay::Components::Launchers::Abstract
