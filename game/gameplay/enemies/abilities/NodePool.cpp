#include "game/gameplay/enemies/abilities/NodePool.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"

namespace Corvane::Gameplay::Enemies {

namespace {
// The slack the world's destruction queue allows a due time.
constexpr double DUE_SLACK = 1e-9;
}  // namespace

void NodePool::Setup(const Engine::Template* source, Engine::SceneNode* parent) {
  source_ = source;
  parent_ = parent;
  hasParent_ = parent != nullptr;
}

Engine::SceneNode* NodePool::Parent() const { return hasParent_ ? parent_.Get() : nullptr; }

Engine::SceneNode* NodePool::Make(Engine::World& world) {
  // Switched off before anything is enabled: making it ahead plays nothing and registers
  // nothing with the frame's lists.
  Engine::World::BuildScope scope(world);
  Engine::SceneNode* node = source_->InstantiateIn(world, Parent());
  node->SetActive(false);
  scope.Commit();
  // Its particle systems get their room now, not when it first plays in the fight.
  node->ForEachComponentInChildren<Engine::ParticleEmitter>(true, [](Engine::ParticleEmitter* ps) { ps->Prepare(); });
  if (!hasRest_) {
    restPosition_ = node->LocalPosition();
    restRotation_ = node->LocalRotation();
    restScale_ = node->LocalScale();
    hasRest_ = true;
  }
  slots_.push_back({Engine::Ref<Engine::SceneNode>(node), 0.0});
  return node;
}

void NodePool::Fill(Engine::World& world, int count) {
  if (source_ == nullptr || (hasParent_ && parent_.Get() == nullptr)) return;
  slots_.reserve(static_cast<size_t>(std::max(count, 0)));
  while (Count() < count) Make(world);
}

bool NodePool::IsFree(const Slot& slot, double now) const {
  const Engine::SceneNode* node = slot.node.Get();
  return node != nullptr && !node->ActiveSelf() && !node->IsDestroyQueued() && slot.busyUntil <= now + DUE_SLACK;
}

Engine::SceneNode* NodePool::Take(Engine::World& world, const Engine::Vec3* position, const Engine::Quat* rotation) {
  if (source_ == nullptr) return nullptr;
  std::erase_if(slots_, [](const Slot& s) { return s.node.Get() == nullptr; });
  const double now = world.GetTime().gameTime;
  Engine::SceneNode* node = nullptr;
  for (const Slot& slot : slots_) {
    if (IsFree(slot, now)) {
      node = slot.node.Get();
      break;
    }
  }
  if (node == nullptr) {
    if (hasParent_ && parent_.Get() == nullptr) return nullptr;  // the parent has gone
    node = Make(world);
  }
  // As a new instance: the template's own transform, or the given place, then the end of the
  // parent's children, then switched on.
  node->SetLocalScale(restScale_);
  if (position != nullptr) {
    node->SetPositionAndRotation(*position, rotation != nullptr ? *rotation : Engine::Quat::Identity());
  } else {
    node->SetLocalPosition(restPosition_);
    node->SetLocalRotation(restRotation_);
  }
  node->SetSiblingIndex(std::numeric_limits<int>::max());
  node->SetActive(true);
  return node;
}

bool NodePool::PutAwayLater(Engine::World& world, Engine::SceneNode* node, float delay) {
  if (node == nullptr) return false;
  for (Slot& slot : slots_) {
    if (slot.node.Get() != node) continue;
    slot.busyUntil = world.GetTime().gameTime + std::max(0.0f, delay);
    world.DeactivateLater(node, delay);
    return true;
  }
  return false;
}

void NodePool::DestroyFree(Engine::World& world) {
  for (const Slot& slot : slots_)
    if (Engine::SceneNode* node = slot.node.Get(); node != nullptr && !node->ActiveSelf()) world.Destroy(node);
}

void NodePool::DestroyAll(Engine::World& world) {
  const double now = world.GetTime().gameTime;
  for (const Slot& slot : slots_) {
    Engine::SceneNode* node = slot.node.Get();
    if (node == nullptr) continue;
    // One still to be put away goes when it would have gone.
    world.Destroy(node, slot.busyUntil > now ? static_cast<float>(slot.busyUntil - now) : 0.0f);
  }
}

int NodePool::Count() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.node.Get() != nullptr; }));
}

int NodePool::FreeCount() const {
  const Engine::World* world = nullptr;
  for (const Slot& slot : slots_)
    if (const Engine::SceneNode* node = slot.node.Get()) world = node->GetWorld();
  if (world == nullptr) return 0;
  const double now = world->GetTime().gameTime;
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return IsFree(s, now); }));
}

Engine::SceneNode* NodePool::Instance(int index) const {
  int seen = 0;
  for (const Slot& slot : slots_) {
    Engine::SceneNode* node = slot.node.Get();
    if (node == nullptr) continue;
    if (seen++ == index) return node;
  }
  return nullptr;
}

}  // namespace Corvane::Gameplay::Enemies
