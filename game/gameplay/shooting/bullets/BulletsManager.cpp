#include "game/gameplay/shooting/bullets/BulletsManager.h"

#include <algorithm>
#include <cmath>

#include "game/ui/indicators/NodeCopier.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Gameplay::Shooting::Bullets {

ENGINE_REFLECT(BulletsManager) { type.Field("bulletsRoot", &BulletsManager::bulletsRoot_); }

void BulletsManager::NoteBulletsVolume(const Engine::Vec3& size) {
  // Bolts fly level: the diagonal across the ground is the longest straight run inside.
  boltReach_ = std::max(boltReach_, std::sqrt(size.x * size.x + size.z * size.z));
}

void BulletsManager::QueuePoolFill(Engine::Component& launcher, PoolFill fill) {
  for (size_t i = poolFillHead_; i < poolFills_.size(); ++i)
    if (poolFills_[i].launcher.Get() == &launcher) return;
  poolFills_.push_back({Engine::Ref<Engine::Component>(&launcher), fill});
  RunPoolFills();
}

void BulletsManager::RunPoolFills() {
  if (poolFillHead_ == poolFills_.size()) return;
  const uint64_t frame = GetWorld()->GetTime().frameCount;
  if (frame != budgetFrame_) {
    budgetFrame_ = frame;
    budgetLeft_ = BOLTS_AHEAD_PER_FRAME;
  }
  while (budgetLeft_ > 0 && poolFillHead_ < poolFills_.size()) {
    QueuedFill& next = poolFills_[poolFillHead_];
    Engine::Component* launcher = next.launcher.Get();
    const int made = launcher != nullptr ? next.fill(*launcher, budgetLeft_) : 0;
    budgetLeft_ -= made;
    // Fewer than asked: the pool is full (or its launcher gone).
    if (budgetLeft_ > 0) ++poolFillHead_;
  }
  if (poolFillHead_ == poolFills_.size()) {
    poolFills_.clear();
    poolFillHead_ = 0;
  }
}

void BulletsManager::ClearBullets() {
  if (bulletsRoot_) Utils::EngineExtensions::DestroyAllChildren(bulletsRoot_.Get());
}

BulletsManager::EffectPool& BulletsManager::PoolFor(const Engine::ParticleEmitter& effect, const void* kind) {
  const Engine::ObjectId source = kind == nullptr ? effect.Node()->Id() : Engine::ObjectId{};
  for (EffectPool& pool : effectPools_)
    if (pool.kind == kind && pool.source == source) return pool;
  // Pools stay where they are: their copies come back to them by index.
  effectPools_.push_back({kind, source, {}});
  return effectPools_.back();
}

void BulletsManager::PlayEffect(const Engine::ParticleEmitter& effect, const void* kind, const Engine::Vec3& position,
                                const Engine::Quat& rotation) {
  if (!bulletsRoot_) throw Engine::NullReferenceError("The BulletsManager has no bulletsRoot");
  EffectPool& pool = PoolFor(effect, kind);
  Engine::ParticleEmitter* copy = nullptr;
  // Copies destroyed behind the pool's back (the bullets root cleared) are dropped.
  while (copy == nullptr && !pool.waiting.empty()) {
    copy = pool.waiting.back().Get();
    pool.waiting.pop_back();
    if (copy != nullptr && copy->Node()->IsDestroyQueued()) copy = nullptr;
  }
  if (copy != nullptr) {
    copy->Node()->SetPositionAndRotation(position, rotation);
  } else {
    Engine::SceneNode* node = UI::NodeCopier::Copy(*effect.Node(), bulletsRoot_.Get(), position, rotation);
    copy = node->GetComponent<Engine::ParticleEmitter>();
    pool.waiting.reserve(++pool.copies);
    // A copy that has played out (its particles and its children's gone) switches itself off
    // and comes back to its pool.
    copy->main.stopAction = Engine::ParticleStopAction::Disable;
    const int index = static_cast<int>(&pool - effectPools_.data());
    copy->Stopped.Subscribe([self = Engine::Ref<BulletsManager>(this), index, ref = Engine::Ref<Engine::ParticleEmitter>(copy)] {
      if (BulletsManager* manager = self.Get()) manager->OnEffectStopped(index, ref.Get());
    });
  }
  copy->Node()->SetActive(true);
  copy->Play();
}

void BulletsManager::OnEffectStopped(int pool, Engine::ParticleEmitter* copy) {
  if (copy == nullptr || pool < 0 || pool >= static_cast<int>(effectPools_.size())) return;
  effectPools_[static_cast<size_t>(pool)].waiting.emplace_back(copy);
}

int BulletsManager::WaitingEffectCount(const void* kind) const {
  for (const EffectPool& pool : effectPools_)
    if (pool.kind == kind) return static_cast<int>(pool.waiting.size());
  return 0;
}

}  // namespace Corvane::Gameplay::Shooting::Bullets
