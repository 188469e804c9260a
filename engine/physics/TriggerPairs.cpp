// Trigger pairs, kept from step to step. Every two colliders that may pair and whose boxes touch
// have a record (see TriggerPair); a collider's box changes only when it leaves it (a trigger's
// box in its tree holds it for a few steps of flight) or when it is not a trigger and moves. Each
// step tests again only the records with a side that changed since the last (moved, switched
// on, another layer, shape, trigger flag or body), after a side whose box changed has looked for
// its records afresh. A record whose shapes are found overlapping begins (an enter) or goes on;
// one that overlapped and is not found any more, or whose boxes no longer touch, ends (an exit).
// Every other record goes on as it was. Stays are raised only for pairs with a node that hears
// them. A collider switched off or destroyed takes its records with it, silently.
//
// The callbacks of a step come in the order of the pairs' serials (the older collider's first),
// never in an order that depends on memory or on what moved.
#include <algorithm>
#include <cmath>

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

// Whether the two may pair at all: the shapes are tested only then.
bool MayPair(const ColliderEntry& a, const ColliderEntry& b) {
  return &a != &b && b.on && (a.isTrigger || b.isTrigger) && a.node != b.node &&
         (a.body == nullptr || a.body != b.body) && PhysicsLayers::Collide(a.layer, b.layer);
}

// Whether `box` lies wholly within `s`, with a little to spare for rounding: then anything inside
// the box overlaps s.
bool Within(const Box3& box, const ColliderShape& s) {
  if (s.kind == ColliderShape::Kind::Box) {
    const Quat inverse = s.rotation.Inverse();
    const Vec3 c = inverse * (box.center - s.center);
    // The box's half sizes along the shape's own axes.
    const Vec3 x = inverse * Vec3(box.extents.x, 0.0f, 0.0f);
    const Vec3 y = inverse * Vec3(0.0f, box.extents.y, 0.0f);
    const Vec3 z = inverse * Vec3(0.0f, 0.0f, box.extents.z);
    const Vec3& h = s.halfExtents;
    for (int i = 0; i < 3; ++i) {
      const float reach = std::fabs(c[i]) + std::fabs(x[i]) + std::fabs(y[i]) + std::fabs(z[i]);
      if (!(reach <= h[i] * 0.999f - 1e-4f)) return false;
    }
    return true;
  }
  if (s.kind == ColliderShape::Kind::Sphere) {
    const Vec3 d = box.center - s.center;
    const Vec3 corner(std::fabs(d.x) + box.extents.x, std::fabs(d.y) + box.extents.y, std::fabs(d.z) + box.extents.z);
    const float r = s.radius * 0.999f - 1e-4f;
    return r > 0.0f && corner.SqrLength() <= r * r;
  }
  return false;
}

// Gathers the entries of what a box query passes in the trigger trees and in Bullet's world.
struct Gatherer final : btDbvt::ICollide {
  Gatherer(std::vector<ColliderEntry*>& out_, int meets_) : out(out_), meets(meets_) {}
  using btDbvt::ICollide::Process;
  void Process(const btDbvtNode* leaf) override {
    if (!solids) {
      out.push_back(static_cast<ColliderEntry*>(leaf->data));
      return;
    }
    const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
    if ((proxy->m_collisionFilterGroup & meets) == 0) return;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() != KIND_BODY) {
      out.push_back(ColliderOf(object));
      return;
    }
    for (ColliderEntry* child : BodyOf(object)->children) out.push_back(child);
  }
  std::vector<ColliderEntry*>& out;
  int meets;
  bool solids = false;
};

}  // namespace

// --- finding overlaps ------------------------------------------------------------------------

void PhysicsWorld::Impl::Requery(ColliderEntry& e) {
  // A trigger's box is its pair box; a solid's is its own bounds (Bullet's box of a body holds
  // all its colliders).
  const uint32_t meets = PhysicsLayers::CollisionMask(e.layer).bits;
  const btDbvtVolume volume = VolumeOf(e.leaf != nullptr ? e.pairBox : e.shape.Bounds());
  partners.clear();
  Gatherer gather(partners, static_cast<int>(meets));
  const uint32_t trees = meets & triggerLayers;
  for (int layer = 0; layer < Layers::COUNT; ++layer) {
    if ((trees & LayerSet::Of(layer).bits) == 0) continue;
    const btDbvt& tree = triggerTrees[layer];
    tree.collideTVNoStackAlloc(tree.m_root, volume, nodeStack, gather);
  }
  if (e.isTrigger) {
    gather.solids = true;
    for (const btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, nodeStack, gather);
  }
  const uint32_t query = ++queryCount;
  for (ColliderEntry* p : partners) {
    if (!MayPair(e, *p)) continue;
    ColliderEntry& a = e.serial < p->serial ? e : *p;
    ColliderEntry& b = &a == &e ? *p : e;
    int r = FindPair(a, b);
    if (r < 0) r = AddPair(a, b);
    pairs[r].query = query;
  }
  // The records it found no more: their boxes part, or the two may no longer pair.
  for (int r = e.firstPair; r >= 0;) {
    TriggerPair& p = pairs[r];
    const int next = p.next[SideOf(p, &e)];
    if (p.query != query) {
      if (p.overlapping) Emit(TriggerPhase::Exit, *p.a, *p.b);
      FreePair(r);
    }
    r = next;
  }
}

void PhysicsWorld::Impl::TestPair(int r) {
  TriggerPair& p = pairs[r];
  p.testedRound = round;
  ColliderEntry& a = *p.a;
  ColliderEntry& b = *p.b;
  // Still within the other's shape while its box stands and the other did not change.
  bool overlap = false;
  if (p.inside >= 0) {
    const ColliderEntry& small = p.inside == 0 ? a : b;
    const ColliderEntry& big = p.inside == 0 ? b : a;
    overlap = small.requeryRound != round && big.changedRound != round;
  }
  if (!overlap) {
    overlap = ColliderShape::Overlap(a.shape, b.shape);
    int8_t inside = -1;
    if (overlap) {
      if (a.leaf != nullptr && Within(a.pairBox, b.shape))
        inside = 0;
      else if (b.leaf != nullptr && Within(b.pairBox, a.shape))
        inside = 1;
    }
    SetInside(p, inside);
  }
  if (!overlap) {
    if (p.overlapping) {
      p.overlapping = false;
      --pairCount;
      Emit(TriggerPhase::Exit, a, b);
    }
  } else if (!p.overlapping) {
    p.overlapping = true;
    p.bornRound = round;
    ++pairCount;
    Emit(TriggerPhase::Enter, a, b);
  } else if (watches[a.index].hearsStay || watches[b.index].hearsStay) {
    p.stayRound = round;
    Emit(TriggerPhase::Stay, a, b);
  }
}

void PhysicsWorld::Impl::FindTriggerPairs() {
  events.clear();
  if (everyPairDue) {
    for (auto& e : colliders)
      if (e->on) MarkChanged(*e);
  }
  if (changedCount == 0) return;  // every pair is as it was
  for (int layer = 0; layer < Layers::COUNT; ++layer) {
    if ((triggerLayers & LayerSet::Of(layer).bits) == 0) continue;
    btDbvt& tree = triggerTrees[layer];
    tree.optimizeIncremental(1 + tree.m_leaves / 100);
  }
  // First the records of the colliders whose boxes changed, then the tests of every record with
  // a side that changed.
  for (ColliderEntry* e : changed)
    if (e != nullptr && e->on && e->requeryRound == round) Requery(*e);
  constexpr size_t AHEAD = 4;
  for (size_t i = 0; i < changed.size(); ++i) {
    if (i + AHEAD < changed.size() && changed[i + AHEAD] != nullptr) __builtin_prefetch(changed[i + AHEAD]);
    ColliderEntry* e = changed[i];
    if (e == nullptr || !e->on) continue;
    for (int r = e->firstPair; r >= 0;) {
      TriggerPair& p = pairs[r];
      const int next = p.next[SideOf(p, e)];
      if (p.testedRound != round) TestPair(r);
      r = next;
    }
  }
}

// --- the pair records ------------------------------------------------------------------------

void PhysicsWorld::Impl::SetInside(TriggerPair& p, int8_t inside) {
  if (p.inside == inside) return;
  // A side whose box lies inside the other's needs no test of this record when it moves.
  if (p.inside == 0) ++p.a->openPairs;
  if (p.inside == 1) ++p.b->openPairs;
  if (inside == 0) --p.a->openPairs;
  if (inside == 1) --p.b->openPairs;
  p.inside = inside;
}

int PhysicsWorld::Impl::FindPair(ColliderEntry& a, ColliderEntry& b) const {
  // Along the shorter list: a bolt has a record or two, the play area's volume one per bolt.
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

int PhysicsWorld::Impl::AddPair(ColliderEntry& a, ColliderEntry& b) {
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
  p.bornRound = p.testedRound = p.stayRound = 0;
  p.query = 0;
  p.overlapping = false;
  p.inside = -1;
  ++a.openPairs;
  ++b.openPairs;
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
  return r;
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
    if (p.inside != side) --e.openPairs;
  }
  if (p.overlapping) --pairCount;
  p.a = p.b = nullptr;
  p.overlapping = false;
  p.next[0] = freePair;
  freePair = r;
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
  // The overlapping records that were not tested go on: a stay where a node hears it.
  for (uint32_t index : stayHearers) {
    ColliderEntry& e = *colliders[index];
    if (!e.on) continue;
    for (int r = e.firstPair; r >= 0;) {
      TriggerPair& p = pairs[r];
      if (p.overlapping && p.testedRound != round && p.stayRound != round) {
        p.stayRound = round;
        Emit(TriggerPhase::Stay, *p.a, *p.b);
      }
      r = p.next[SideOf(p, &e)];
    }
  }
  if (events.size() > 1) std::sort(events.begin(), events.end(), EventBefore);
  // What changes from here on (the callbacks included) is for the next step.
  changed.clear();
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
