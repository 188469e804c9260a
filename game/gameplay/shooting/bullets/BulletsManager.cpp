/*
 * Keeps two stores of reusable nodes under one root, effect copies in effectPools_ and bolts in
 * spares_, and shares out bolts to queued launchers under per-frame budgets. Both stores hold
 * Refs, so a node destroyed elsewhere turns up as null and is skipped when next looked at. An
 * effect copy leaves its pool in PlayEffect and returns through its Stopped event. A bolt is
 * counted by NoteBoltMade, put away by StoreSpare and handed out again by TakeSpare.
 * KeepForNextLevel refills both stores when a level ends.
 */
#include "game/gameplay/shooting/bullets/BulletsManager.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/shooting/bullets/Bullet.h"
#include "game/ui/indicators/NodeCopier.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Gameplay::Shooting::Bullets {

ENGINE_REFLECT(BulletsManager) { type.Field("bulletsRoot", &BulletsManager::bulletsRoot_); }

// The reach only grows, and height is ignored: a volume 30 wide and 40 deep gives 50, and a
// smaller one noted later changes nothing.
void BulletsManager::NoteBulletsVolume(const Engine::Vec3& size) {
  // Bolts fly level: the diagonal across the ground is the longest straight run inside.
  boltReach_ = std::max(boltReach_, std::sqrt(size.x * size.x + size.z * size.z));
}

// Runs the queue before returning, so the launcher may get bolts within this call. One already
// queued keeps its place and its first `fill`, but still extends the making window.
void BulletsManager::QueuePoolFill(Engine::Component& launcher, PoolFill fill) {
  makeUntilFrame_ = GetWorld()->GetTime().frameCount + 1;
  makeWindowOpen_ = true;
  bool queued = false;
  for (const QueuedFill& entry : poolFills_) queued = queued || entry.launcher.Get() == &launcher;
  if (!queued) poolFills_.push_back({Engine::Ref<Engine::Component>(&launcher), fill});
  RunPoolFills();
}

void BulletsManager::RunPoolFills() {
  if (poolFills_.empty()) return;
  const uint64_t frame = GetWorld()->GetTime().frameCount;
  // The first run in a frame refills both budgets; later runs in that frame, from QueuePoolFill or
  // OnUpdate, share what is left.
  if (frame != budgetFrame_) {
    budgetFrame_ = frame;
    budgetLeft_ = BOLTS_AHEAD_PER_FRAME;
    sparesLeft_ = SPARES_PER_FRAME;
  }
  // A request in frame 100 lets new bolts be made in frames 100 and 101; from 102 on, queued pools
  // get spares only.
  const bool mayMake = makeWindowOpen_ && frame <= makeUntilFrame_;
  // Oldest request first; a pool still short stays queued, in its place.
  size_t kept = 0;
  for (size_t i = 0; i < poolFills_.size(); ++i) {
    QueuedFill& next = poolFills_[i];
    bool pending = false;
    if (Engine::Component* launcher = next.launcher.Get()) {
      // With 48 left, a fill that gives 30 leaves 18 for the next launcher. Once nothing is left,
      // later launchers are still called, with the spares budget and making off.
      const bool making = mayMake && budgetLeft_ > 0;
      const FillResult result = next.fill(*launcher, making ? budgetLeft_ : sparesLeft_, making);
      if (making)
        budgetLeft_ -= result.given;
      else
        sparesLeft_ -= result.given;
      pending = result.pending;
    }
    // Pools still short slide forward over finished ones, which keeps the request order. A
    // launcher that is gone leaves `pending` false, so its entry falls into the erased tail.
    if (pending) {
      if (kept != i) poolFills_[kept] = std::move(next);
      ++kept;
    }
  }
  poolFills_.erase(poolFills_.begin() + static_cast<long>(kept), poolFills_.end());
}

// Finds the stock of this kind or adds an empty one. The reference holds only until another stock
// is added, as spares_ may then reallocate.
BulletsManager::SpareStock& BulletsManager::StockFor(const void* viewTemplate, const std::type_info& bulletClass, int layer) {
  for (SpareStock& stock : spares_)
    if (stock.viewTemplate == viewTemplate && *stock.bulletClass == bulletClass && stock.layer == layer) return stock;
  spares_.push_back({viewTemplate, &bulletClass, layer, 0, {}});
  return spares_.back();
}

// The kind uses the bullet's actual class and its node's current layer, so the layer must be set
// before the bolt is counted. `made` never goes down: there is room for every counted bolt to be
// spare at once.
void BulletsManager::NoteBoltMade(const Bullet& bullet) {
  const BulletViewComponent* view = bullet.ViewComponent();
  SpareStock& stock = StockFor(view != nullptr ? view->EffectKind() : nullptr, typeid(bullet), bullet.Node()->Layer());
  stock.bolts.reserve(++stock.made);
}

// Leaves the node's active state alone; KeepForNextLevel switches it off first. The IsSpare test
// keeps a bolt from being listed twice.
void BulletsManager::StoreSpare(Bullet& bullet) {
  if (bullet.Node() == nullptr || bullet.Node()->IsDestroyQueued() || bullet.IsSpare()) return;
  const BulletViewComponent* view = bullet.ViewComponent();
  SpareStock& stock = StockFor(view != nullptr ? view->EffectKind() : nullptr, typeid(bullet), bullet.Node()->Layer());
  bullet.SetSpare(true);
  bullet.SetPoolOwner(nullptr);
  bullet.SetPoolSlot(-1);
  stock.bolts.emplace_back(&bullet);
}

// Hands out the last bolt stored, or null if none is left. It searches spares_ itself, since
// StockFor would add an empty stock for an unknown kind.
Bullet* BulletsManager::TakeSpare(const void* viewTemplate, const std::type_info& bulletClass, int layer) {
  for (SpareStock& stock : spares_) {
    if (stock.viewTemplate != viewTemplate || *stock.bulletClass != bulletClass || stock.layer != layer) continue;
    // Spares destroyed behind the stock's back (the bullets root cleared) are dropped.
    while (!stock.bolts.empty()) {
      Bullet* bullet = stock.bolts.back().Get();
      stock.bolts.pop_back();
      if (bullet == nullptr) continue;
      bullet->SetSpare(false);
      if (!bullet->Node()->IsDestroyQueued()) return bullet;
    }
    return nullptr;
  }
  return nullptr;
}

int BulletsManager::SpareCount() const {
  int count = 0;
  for (const SpareStock& stock : spares_)
    for (const auto& bolt : stock.bolts) count += bolt ? 1 : 0;
  return count;
}

// The pools and stocks keep their Refs to the destroyed nodes; TakeSpare, PlayEffect and
// PrepareEffects pass over them later.
void BulletsManager::ClearBullets() {
  if (bulletsRoot_) Utils::EngineExtensions::DestroyAllChildren(bulletsRoot_.Get());
}

void BulletsManager::KeepForNextLevel(std::vector<Engine::SceneNode*>& leaving) {
  Engine::SceneNode* root = bulletsRoot_.Get();
  if (root == nullptr) return;
  std::vector<const Engine::SceneNode*> copies;
  for (EffectPool& pool : effectPools_) {
    // A copy still playing is cut short; all of them wait, in the order they were made.
    pool.waiting.clear();
    size_t kept = 0;
    for (size_t i = 0; i < pool.made.size(); ++i) {
      Engine::ParticleEmitter* copy = pool.made[i].Get();
      if (copy == nullptr || copy->Node()->IsDestroyQueued()) continue;
      copy->Stop(true, Engine::ParticleStopMode::StopAndClear);
      copy->Node()->SetActive(false);
      pool.waiting.emplace_back(copy);
      copies.push_back(copy->Node());
      pool.made[kept++] = std::move(pool.made[i]);
    }
    pool.made.resize(kept);
  }
  // Sorted for the binary search below, which tells pooled copies from the root's other children.
  std::sort(copies.begin(), copies.end());
  for (int i = root->ChildCount(); i-- > 0;) {
    Engine::SceneNode* node = root->GetChild(i);
    if (node->IsDestroyQueued() || std::binary_search(copies.begin(), copies.end(), node)) continue;
    if (auto* bullet = node->GetComponent<Bullet>()) {
      // Switched off as a bullet that has come back: its trail cleared, its flight over.
      node->SetActive(false);
      // Spares from earlier levels are still under the root and come through here again;
      // StoreSpare ignores them.
      StoreSpare(*bullet);
      continue;
    }
    leaving.push_back(node);
  }
}

// With a kind, the source id stays at its default, so bullets of one template match whichever
// instance's effect node is passed. Without one, the node's id alone tells pools apart.
BulletsManager::EffectPool& BulletsManager::PoolFor(const Engine::ParticleEmitter& effect, const void* kind) {
  const Engine::ObjectId source = kind == nullptr ? effect.Node()->Id() : Engine::ObjectId{};
  for (EffectPool& pool : effectPools_)
    if (pool.kind == kind && pool.source == source) return pool;
  // Pools stay where they are: their copies come back to them by index.
  effectPools_.push_back({kind, source, {}, {}});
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
  if (copy != nullptr)
    copy->Node()->SetPositionAndRotation(position, rotation);
  else
    copy = MakeEffectCopy(pool, effect, position, rotation);
  // Needed for new and reused copies alike, as both are off here. Moving the copy first keeps it
  // from appearing where it last played.
  copy->Node()->SetActive(true);
  copy->Play();
}

Engine::ParticleEmitter* BulletsManager::MakeEffectCopy(EffectPool& pool, const Engine::ParticleEmitter& effect,
                                                        const Engine::Vec3& position, const Engine::Quat& rotation) {
  Engine::SceneNode* node = UI::NodeCopier::Copy(*effect.Node(), bulletsRoot_.Get(), position, rotation);
  node->SetActive(false);
  auto* copy = node->GetComponent<Engine::ParticleEmitter>();
  pool.made.emplace_back(copy);
  pool.waiting.reserve(pool.made.size());
  // A copy that has played out (its particles and its children's gone) switches itself off
  // and comes back to its pool.
  copy->main.stopAction = Engine::ParticleStopAction::Disable;
  // `pool` must be an element of effectPools_, not a local copy: the third pool gives 2. The
  // callback holds this index because a reference would dangle when the vector grows, so pools
  // must not be removed or reordered.
  const int index = static_cast<int>(&pool - effectPools_.data());
  copy->Stopped.Subscribe([self = Engine::Ref<BulletsManager>(this), index, ref = Engine::Ref<Engine::ParticleEmitter>(copy)] {
    if (BulletsManager* manager = self.Get()) manager->OnEffectStopped(index, ref.Get());
  });
  return copy;
}

void BulletsManager::PrepareEffects(const BulletViewComponent& view, int copies) {
  const Engine::ParticleEmitter* effect = view.HitParticle();
  if (effect == nullptr || effect->Node() == nullptr || !bulletsRoot_) return;
  EffectPool& pool = PoolFor(*effect, view.EffectKind());
  // Copies destroyed behind the pool's back (the bullets root cleared) are made again.
  size_t alive = 0;
  for (const auto& made : pool.made) alive += made && !made->Node()->IsDestroyQueued() ? 1 : 0;
  // Playing copies count as well as waiting ones: with 3 alive and 8 asked for, 5 are made. A
  // negative count makes none.
  for (; alive < static_cast<size_t>(std::max(0, copies)); ++alive) {
    Engine::ParticleEmitter* copy =
        MakeEffectCopy(pool, *effect, effect->Node()->Position(), effect->Node()->Rotation());
    // Played once while switched off, so that its first hit finds its room for particles; no
    // particle is emitted before the stop.
    copy->Play();
    copy->Stop(true, Engine::ParticleStopMode::StopAndClear);
    pool.waiting.emplace_back(copy);
  }
}

void BulletsManager::OnEffectStopped(int pool, Engine::ParticleEmitter* copy) {
  if (copy == nullptr || pool < 0 || pool >= static_cast<int>(effectPools_.size())) return;
  effectPools_[static_cast<size_t>(pool)].waiting.emplace_back(copy);
}

// Includes Refs to destroyed copies that PlayEffect has not dropped yet.
int BulletsManager::WaitingEffectCount(const void* kind) const {
  for (const EffectPool& pool : effectPools_)
    if (pool.kind == kind) return static_cast<int>(pool.waiting.size());
  return 0;
}

}  // namespace Corvane::Gameplay::Shooting::Bullets
