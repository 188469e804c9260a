// Trigger pairs, kept from step to step. Each step tests again only the pairs with a side that
// changed since the last (moved, switched on, another layer, shape, trigger flag or body): a pair
// of them found overlapping is new (an enter) or goes on; one of the recorded pairs with such a
// side that is not found any more ends (an exit). Every other recorded pair goes on as it was.
// Stays are raised only for pairs with a node that hears them. A collider switched off or
// destroyed takes its pairs with it, silently.
//
// The callbacks of a step come in the order of the pairs' serials (the older collider's first),
// never in an order that depends on memory or on what moved.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/WorldState.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

bool EventBefore(const TriggerEvent& x, const TriggerEvent& y) {
  return x.first != y.first ? x.first < y.first : x.second < y.second;
}

// Which of a pair's two lists is `e`'s.
int SideOf(const TriggerPair& p, const ColliderEntry* e) { return p.a == e ? 0 : 1; }

}  // namespace

// --- finding overlaps ------------------------------------------------------------------------

void PhysicsWorld::Impl::TestPair(ColliderEntry& a, ColliderEntry& b) {
  if (!a.on || !b.on) return;
  // Neither side changed: the pair is as it was, recorded or not.
  if (!everyPairDue && a.changedRound != round && b.changedRound != round) return;
  if (a.node == b.node || (a.body != nullptr && a.body == b.body)) return;
  if (!PhysicsLayers::Collide(a.layer, b.layer)) return;
  if (!ColliderShape::Overlap(a.shape, b.shape)) return;
  if (a.serial < b.serial)
    found.emplace_back(&a, &b);
  else
    found.emplace_back(&b, &a);
}

void PhysicsWorld::Impl::FindTriggerPairs() {
  // Triggers of one layer against the static colliders and bodies whose layers they meet.
  struct AgainstSolids final : btDbvt::ICollide {
    AgainstSolids(Impl& impl_, uint32_t meets_) : impl(impl_), meets(static_cast<int>(meets_)) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* triggerLeaf, const btDbvtNode* proxyLeaf) override {
      const auto* proxy = static_cast<const btDbvtProxy*>(proxyLeaf->data);
      if ((proxy->m_collisionFilterGroup & meets) == 0) return;
      auto& trigger = *static_cast<ColliderEntry*>(triggerLeaf->data);
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() != KIND_BODY) {
        impl.TestPair(trigger, *ColliderOf(object));
        return;
      }
      BodyEntry* body = BodyOf(object);
      if (trigger.body == body) return;
      for (ColliderEntry* child : body->children) impl.TestPair(trigger, *child);
    }
    Impl& impl;
    int meets;
  };
  // Two trigger trees, or one against itself.
  struct AgainstTriggers final : btDbvt::ICollide {
    explicit AgainstTriggers(Impl& impl_) : impl(impl_) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
      impl.TestPair(*static_cast<ColliderEntry*>(a->data), *static_cast<ColliderEntry*>(b->data));
    }
    Impl& impl;
  };

  found.clear();
  if (changedCount == 0 && !everyPairDue) return;  // every pair is as it was
  for (int layer = 0; layer < Layers::COUNT; ++layer) {
    if ((triggerLayers & LayerSet::Of(layer).bits) == 0) continue;
    btDbvt& tree = triggerTrees[layer];
    tree.optimizeIncremental(1 + tree.m_leaves / 100);
    uint32_t meets = PhysicsLayers::CollisionMask(layer).bits;
    if (meets == 0) continue;
    AgainstSolids solids(*this, meets);
    for (btDbvt& set : broadphase.m_sets) tree.collideTTpersistentStack(tree.m_root, set.m_root, solids);
    AgainstTriggers others(*this);
    for (int other = layer; other < Layers::COUNT; ++other) {
      uint32_t bit = LayerSet::Of(other).bits;
      if ((triggerLayers & bit) != 0 && (meets & bit) != 0)
        tree.collideTTpersistentStack(tree.m_root, triggerTrees[other].m_root, others);
    }
  }
}

// --- the pair records ------------------------------------------------------------------------

int PhysicsWorld::Impl::FindPair(ColliderEntry& a, ColliderEntry& b) const {
  // Along the shorter list: a bolt has a pair or two, the play area's volume one per bolt.
  const ColliderEntry* x = a.pairCount <= b.pairCount ? &a : &b;
  const ColliderEntry* y = x == &a ? &b : &a;
  for (int r = x->firstPair; r >= 0;) {
    const TriggerPair& p = pairs[r];
    const int side = SideOf(p, x);
    if ((side == 0 ? p.b : p.a) == y) return r;
    r = p.next[side];
  }
  return -1;
}

void PhysicsWorld::Impl::AddPair(ColliderEntry& a, ColliderEntry& b) {
  int r;
  if (freePair >= 0) {
    r = freePair;
    freePair = pairs[r].next[0];
  } else {
    r = static_cast<int>(pairs.size());
    pairs.emplace_back();
  }
  TriggerPair& p = pairs[r];
  p.a = &a;
  p.b = &b;
  p.bornRound = p.seenRound = round;
  ColliderEntry* ends[2] = {&a, &b};
  for (int side = 0; side < 2; ++side) {
    ColliderEntry& e = *ends[side];
    p.prev[side] = -1;
    p.next[side] = e.firstPair;
    if (e.firstPair >= 0) {
      TriggerPair& n = pairs[e.firstPair];
      n.prev[SideOf(n, &e)] = r;
    }
    e.firstPair = r;
    ++e.pairCount;
  }
  ++pairCount;
}

void PhysicsWorld::Impl::FreePair(int r) {
  TriggerPair& p = pairs[r];
  ColliderEntry* ends[2] = {p.a, p.b};
  for (int side = 0; side < 2; ++side) {
    ColliderEntry& e = *ends[side];
    const int prev = p.prev[side], next = p.next[side];
    if (prev >= 0) {
      TriggerPair& q = pairs[prev];
      q.next[SideOf(q, &e)] = next;
    } else {
      e.firstPair = next;
    }
    if (next >= 0) {
      TriggerPair& q = pairs[next];
      q.prev[SideOf(q, &e)] = prev;
    }
    --e.pairCount;
  }
  p.a = p.b = nullptr;
  p.next[0] = freePair;
  freePair = r;
  --pairCount;
}

void PhysicsWorld::Impl::DropPairs(ColliderEntry& e) {
  while (e.firstPair >= 0) FreePair(e.firstPair);
}

// --- from overlaps to callbacks --------------------------------------------------------------

void PhysicsWorld::Impl::Emit(TriggerPhase phase, ColliderEntry& a, ColliderEntry& b) {
  events.push_back({a.serial, b.serial, phase, Ref<Collider>(a.collider), Ref<Collider>(b.collider),
                    a.collider->registration_, b.collider->registration_});
}

void PhysicsWorld::Impl::UpdatePairs() {
  events.clear();
  for (auto [a, b] : found) {
    const int r = FindPair(*a, *b);
    if (r >= 0) {
      pairs[r].seenRound = round;
    } else {
      AddPair(*a, *b);
      Emit(TriggerPhase::Enter, *a, *b);
    }
  }
  for (int r = 0; r < static_cast<int>(pairs.size()); ++r) {
    TriggerPair& p = pairs[r];
    if (p.a == nullptr || p.bornRound == round) continue;
    const bool tested = everyPairDue || p.a->changedRound == round || p.b->changedRound == round;
    if (tested && p.seenRound != round) {
      Emit(TriggerPhase::Exit, *p.a, *p.b);
      FreePair(r);
    } else if (p.a->node->HearsTriggerStay() || p.b->node->HearsTriggerStay()) {
      Emit(TriggerPhase::Stay, *p.a, *p.b);
    }
  }
  if (events.size() > 1) std::sort(events.begin(), events.end(), EventBefore);
  // What changes from here on (the callbacks included) is for the next step.
  ++round;
  changedCount = 0;
  everyPairDue = false;
}

bool PhysicsWorld::Impl::Live(const TriggerEvent& ev) const {
  auto live = [this](const Ref<Collider>& ref, uint32_t registration) {
    const Collider* c = ref.Get();
    return c != nullptr && c->entry_ != nullptr && c->physics_ == &owner && c->entry_->on &&
           c->registration_ == registration;
  };
  return live(ev.a, ev.registrationA) && live(ev.b, ev.registrationB);
}

bool PhysicsWorld::Impl::Notify(SceneNode& node, const TriggerEvent& ev, Collider* other) {
  // The callbacks may add or remove components, so walk a copy of the list.
  receivers.clear();
  for (int i = 0; i < node.ComponentCount(); ++i) {
    Component* c = node.GetComponentAt(i);
    if (ev.phase != TriggerPhase::Stay || c->HearsTriggerStay()) receivers.emplace_back(c);
  }
  if (receivers.empty()) return true;  // nothing ran: the pair is as live as it was
  for (const Ref<Component>& ref : receivers) {
    if (!Live(ev)) return false;
    Component* c = ref.Get();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    switch (ev.phase) {
      case TriggerPhase::Enter: world.SafeCall(c, "OnOverlapBegin", [c, other] { c->OnOverlapBegin(other); }); break;
      case TriggerPhase::Stay: world.SafeCall(c, "OnOverlapStay", [c, other] { c->OnOverlapStay(other); }); break;
      case TriggerPhase::Exit: world.SafeCall(c, "OnOverlapEnd", [c, other] { c->OnOverlapEnd(other); }); break;
    }
  }
  return Live(ev);
}

void PhysicsWorld::Impl::Deliver() {
  for (size_t i = 0; i < events.size(); ++i) {
    const TriggerEvent& ev = events[i];
    if (!Live(ev)) continue;
    Collider* a = ev.a.Get();
    Collider* b = ev.b.Get();
    // A node already on its way out hears nothing more and goes silently at the frame's end.
    if (a->Node()->IsDestroyQueued() || b->Node()->IsDestroyQueued()) continue;
    if (Notify(*a->Node(), ev, b)) Notify(*b->Node(), ev, a);
  }
  events.clear();
}

}  // namespace Engine
