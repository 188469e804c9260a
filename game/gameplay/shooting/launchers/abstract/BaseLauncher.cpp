#include "game/gameplay/shooting/launchers/abstract/BaseLauncher.h"

#include <algorithm>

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
  forward.y = 0.0f;
  return forward.Normalized();
}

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

void BaseLauncher::OnCreate() { thisTransform_ = Node(); }

void BaseLauncher::Subscribe(Bullet& bullet) {
  // The bullet may outlive this launcher (it flies on after an enemy is destroyed): the
  // handler holds the launcher weakly.
  bullet.Deactivated.Subscribe([self = Engine::Ref<BaseLauncher>(this)](Bullet* deactivated) {
    if (BaseLauncher* launcher = self.Get()) launcher->BulletOnDeactivated(deactivated);
  });
}

void BaseLauncher::BulletOnDeactivated(Bullet* bullet) {
  // A bullet switched off twice (or while waiting) is queued only once.
  const int slot = bullet->PoolSlot();
  if (slot < 0 || slot >= static_cast<int>(activeBullets_.size()) || activeBullets_[slot].Get() != bullet) return;
  // The last one in flight takes the freed slot.
  if (slot + 1 != static_cast<int>(activeBullets_.size())) {
    activeBullets_[slot] = std::move(activeBullets_.back());
    if (Bullet* moved = activeBullets_[slot].Get()) moved->SetPoolSlot(slot);
  }
  activeBullets_.pop_back();
  bullet->SetPoolSlot(-1);
  inactiveBullets_.emplace_back(bullet);
}

Bullet* BaseLauncher::TakeWaiting() {
  Bullet* bullet = nullptr;
  // Bullets destroyed behind the pool's back (the level's bullets root cleared) are dropped.
  while (bullet == nullptr && inactiveHead_ < inactiveBullets_.size()) bullet = inactiveBullets_[inactiveHead_++].Get();
  if (inactiveHead_ == inactiveBullets_.size()) {
    inactiveBullets_.clear();
    inactiveHead_ = 0;
  } else if (inactiveHead_ > 32 && inactiveHead_ * 2 > inactiveBullets_.size()) {
    inactiveBullets_.erase(inactiveBullets_.begin(), inactiveBullets_.begin() + static_cast<long>(inactiveHead_));
    inactiveHead_ = 0;
  }
  return bullet;
}

void BaseLauncher::OnDisable() {
  Engine::World* world = GetWorld();
  for (size_t i = inactiveHead_; i < inactiveBullets_.size(); ++i)
    if (Bullet* bullet = inactiveBullets_[i].Get(); bullet != nullptr && bullet->Node() != nullptr) world->Destroy(bullet->Node());
  inactiveBullets_.clear();
  inactiveHead_ = 0;
}

}  // namespace Corvane::Gameplay::Components::Launchers::Abstract
