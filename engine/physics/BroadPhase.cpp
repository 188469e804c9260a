// Where colliders sit for the trigger tests and the queries: a static solid collider is its own
// object in Bullet's world (bodies are there too), a trigger is a leaf of its layer's tree.
#include <algorithm>

#include "engine/physics/internal/WorldState.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

// A moving trigger's pair box holds where it will be over this many steps of its present motion,
// up to this far ahead (or four times its own size, if more). Longer boxes mean fewer searches for
// pair records for a flying bullet but more records to test exactly.
constexpr float PAIR_LOOKAHEAD_STEPS = 16.0f;
constexpr float PAIR_LOOKAHEAD_REACH = 4.0f;
// Its box in its tree looks further ahead: a tree update walks many scattered tree nodes, while
// a longer box there costs only a few more candidates to queries that pass it.
constexpr float TREE_LOOKAHEAD_STEPS = 64.0f;
constexpr float TREE_LOOKAHEAD_REACH = 16.0f;
constexpr float TRIGGER_BOX_MARGIN = 0.02f;
// A trigger that moved on out of its box goes back into its tree from this many levels above
// where it was, not from the root: near its old place, at a fraction of the cost in a tree of
// thousands of bolts. One that jumped (a teleport, a pooled bolt fired again) goes in from the
// root, so that the tree stays sound.
constexpr int TRIGGER_REINSERT_LEVELS = 4;

bool Contains(const Box3& outer, const Box3& inner) {
  Vec3 a = outer.Min(), b = outer.Max(), c = inner.Min(), d = inner.Max();
  return a.x <= c.x && a.y <= c.y && a.z <= c.z && b.x >= d.x && b.y >= d.y && b.z >= d.z;
}

// Bullet does not wake a resting body when the ground under it moves or goes away.
struct BodyWaker final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (IsDynamicBody(o)) o->activate(true);
    return true;
  }
};

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
      (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
    return false;
  return IsDynamicBody(static_cast<const btCollisionObject*>(p0->m_clientObject)) ||
         IsDynamicBody(static_cast<const btCollisionObject*>(p1->m_clientObject));
}

void Candidates::SetRay(const btVector3& from, const btVector3& to) {
  btVector3 dir = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
  }
  m_lambda_max = dir.dot(to - from);
}

// --- static solids ---------------------------------------------------------------------------

void PhysicsWorld::Impl::PlaceObject(ColliderEntry& e) {
  e.object->setWorldTransform(MakeTransform(e.shape.center, e.shape.rotation));
}

void PhysicsWorld::Impl::AddObject(ColliderEntry& e) {
  if (!e.object) {
    e.object = std::make_unique<btCollisionObject>();
    e.object->setUserPointer(&e);
    e.object->setUserIndex(KIND_STATIC);
    e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  e.object->setCollisionShape(e.btShape.get());
  PlaceObject(e);
  dynamics.addCollisionObject(e.object.get(), LayerBit(e.layer), MaskOf(e.layer));
  // Asleep, so that Bullet leaves its box alone; the sync moves it.
  e.object->forceActivationState(ISLAND_SLEEPING);
  e.objectInWorld = true;
  WakeAround(e.shape.Bounds());
}

void PhysicsWorld::Impl::RemoveObject(ColliderEntry& e) {
  if (!e.objectInWorld) return;
  dynamics.removeCollisionObject(e.object.get());
  e.objectInWorld = false;
  WakeAround(e.shape.Bounds());
}

void PhysicsWorld::Impl::WakeAround(const Box3& box) {
  if (dynamicBodies == 0) return;
  BodyWaker waker;
  broadphase.aabbTest(ToBt(box.Min()), ToBt(box.Max()), waker);
}

void PhysicsWorld::Impl::RefreshFilters() {
  layersVersion = PhysicsLayers::Version();
  everyPairDue = true;
  for (auto& e : colliders) {
    if (!e->objectInWorld) continue;
    RemoveObject(*e);
    AddObject(*e);
  }
  for (auto& b : bodies) UpdateFilter(*b, true);
}

// --- trigger trees ---------------------------------------------------------------------------

void PhysicsWorld::Impl::InsertTrigger(ColliderEntry& e) {
  if (e.leaf != nullptr) return;
  e.pairBox = e.shape.Bounds();
  e.pairBox.extents += Vec3::One() * TRIGGER_BOX_MARGIN;
  e.leafBox = e.pairBox;
  e.leaf = triggerTrees[e.layer].insert(VolumeOf(e.leafBox), &e);
  ++triggerCounts[e.layer];
  triggerLayers |= LayerSet::Of(e.layer).bits;
  MarkChanged(e);
}

void PhysicsWorld::Impl::RemoveTrigger(ColliderEntry& e) {
  if (e.leaf == nullptr) return;
  triggerTrees[e.layer].remove(e.leaf);
  e.leaf = nullptr;
  if (--triggerCounts[e.layer] == 0) triggerLayers &= ~LayerSet::Of(e.layer).bits;
}

void PhysicsWorld::Impl::MoveTrigger(ColliderEntry& e, const Vec3& previousCenter) {
  const Box3 bounds = e.shape.Bounds();
  if (Contains(e.pairBox, bounds)) return;
  // Out of its pair box: give it one that also holds where it will be over the next few steps if
  // it keeps going as it did (but not the whole way of a teleport).
  const Vec3 motion = e.shape.center - previousCenter;
  const float step = motion.Length();
  const float size = 4.0f * bounds.extents.Length();
  const bool movedOn = step * 2.0f <= std::max(PAIR_LOOKAHEAD_REACH, size);
  auto ahead = [&](float steps, float reach) {
    Box3 box = bounds;
    reach = std::max(reach, size);
    if (step > 0.0f && movedOn) box.Encapsulate(Box3(box.center + motion * std::min(steps, reach / step), box.Size()));
    // A little slack, so that rounding and jitter do not count as leaving the box.
    box.extents += Vec3::One() * TRIGGER_BOX_MARGIN;
    return box;
  };
  e.pairBox = ahead(PAIR_LOOKAHEAD_STEPS, PAIR_LOOKAHEAD_REACH);
  MarkChanged(e);  // its pair records are looked for in its new box
  if (Contains(e.leafBox, e.pairBox)) return;
  Box3 box = ahead(TREE_LOOKAHEAD_STEPS, TREE_LOOKAHEAD_REACH);
  // After a jump its way on is not known yet: room for a pair box in any direction, so that its
  // first steps from there need no second tree update.
  if (!movedOn) box.extents += Vec3::One() * std::max(PAIR_LOOKAHEAD_REACH, size);
  box.Encapsulate(e.pairBox);
  e.leafBox = box;
  btDbvtVolume volume = VolumeOf(box);
  btDbvt& tree = triggerTrees[e.layer];
  tree.m_lkhd = movedOn ? TRIGGER_REINSERT_LEVELS : -1;
  tree.update(e.leaf, volume);
}

}  // namespace Engine
