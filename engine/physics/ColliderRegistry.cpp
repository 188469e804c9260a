// Colliders' entries in the physics world: made on a collider's first enabling and kept, switched
// off, while it is disabled or its node inactive, until it is destroyed. An entry knows the
// collider's world shape, its Bullet shape, and the body it moves with.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/WorldState.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

bool SameDimensions(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         a.halfSegment == b.halfSegment && a.axis == b.axis;
}

}  // namespace

// --- registration ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.entry_ != nullptr && collider.physics_ != this) collider.physics_->RemoveCollider(collider);
  if (collider.entry_ != nullptr)
    impl_->SwitchOn(*collider.entry_);
  else
    impl_->Register(collider);
}

void PhysicsWorld::SwitchOffCollider(Collider& collider) {
  if (collider.entry_ != nullptr) impl_->SwitchOff(*collider.entry_);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.entry_ != nullptr) impl_->Unregister(*collider.entry_);
}

void PhysicsWorld::ColliderChanged(Collider& collider, bool triggerChanged) {
  Impl& im = *impl_;
  ColliderEntry& e = *collider.entry_;
  if (!e.on) return;  // switching it on again takes everything afresh
  im.watches[e.index].dirty = true;
  if (!triggerChanged) return;
  e.isTrigger = collider.isTrigger_;
  im.MarkChanged(e);
  im.Attach(e, e.body);
  if (e.body != nullptr && e.body->compoundDirty) im.RebuildCompound(*e.body);
}

std::unique_ptr<PhysicsWorld::Impl::ColliderEntry> PhysicsWorld::Impl::TakeColliderEntry() {
  if (spareColliders.empty()) return std::make_unique<ColliderEntry>();
  std::unique_ptr<ColliderEntry> e = std::move(spareColliders.back());
  spareColliders.pop_back();
  return e;
}

std::unique_ptr<PhysicsWorld::Impl::BodyEntry> PhysicsWorld::Impl::TakeBodyEntry() {
  if (spareBodies.empty()) return std::make_unique<BodyEntry>();
  std::unique_ptr<BodyEntry> b = std::move(spareBodies.back());
  spareBodies.pop_back();
  return b;
}

void PhysicsWorld::Impl::NoteBodyNode(const SceneNode* node, BodyEntry* body) {
  if (spareBodyNodes.empty()) {
    bodyNodes[node] = body;
    return;
  }
  auto handle = std::move(spareBodyNodes.back());
  spareBodyNodes.pop_back();
  handle.key() = node;
  handle.mapped() = body;
  bodyNodes.insert(std::move(handle));
}

void PhysicsWorld::Impl::ForgetBodyNode(const SceneNode* node) {
  if (auto handle = bodyNodes.extract(node)) spareBodyNodes.push_back(std::move(handle));
}

PhysicsWorld::Impl::ColliderEntry& PhysicsWorld::Impl::Register(Collider& collider) {
  std::unique_ptr<ColliderEntry> owned = TakeColliderEntry();
  ColliderEntry& e = *owned;
  e.collider = &collider;
  e.node = collider.Node();
  e.serial = collider.serial_;
  e.layer = e.node->Layer();
  e.isTrigger = collider.isTrigger_;
  e.shape = collider.WorldShape();
  BuildShape(e);
  e.index = colliders.size();
  colliders.push_back(std::move(owned));
  watches.push_back({e.node, e.node->TransformVersion(), e.layer, false, true, e.node->HearsTriggerStay()});
  // Room for what a step lists per collider, so that the steps never grow those lists.
  if (changed.capacity() < colliders.size()) changed.reserve(2 * colliders.size());
  if (stayHearers.capacity() < colliders.size()) {
    stayHearers.reserve(2 * colliders.size());
    due.reserve(2 * colliders.size());
  }
  if (pairs.capacity() < 4 * colliders.size()) pairs.reserve(8 * colliders.size());
  if (events.capacity() < colliders.size()) events.reserve(2 * colliders.size());
  // And for the queries' scratch lists.
  if (inside.capacity() < colliders.size()) {
    inside.reserve(2 * colliders.size());
    candidates.objects.reserve(2 * colliders.size());
    candidates.triggers.reserve(2 * colliders.size());
  }
  collider.entry_ = &e;
  collider.physics_ = &owner;
  ++collider.registration_;
  ++collidersOn;
  MarkChanged(e);
  Attach(e, FindBody(e.node));
  if (e.body != nullptr && e.body->compoundDirty) RebuildCompound(*e.body);
  return e;
}

void PhysicsWorld::Impl::Unregister(ColliderEntry& e) {
  SwitchOff(e);
  RemoveTrigger(e);
  if (e.listedRound == round) std::replace(changed.begin(), changed.end(), &e, static_cast<ColliderEntry*>(nullptr));
  Collider& collider = *e.collider;
  size_t index = e.index;
  std::unique_ptr<ColliderEntry> owned = std::move(colliders[index]);
  if (index + 1 != colliders.size()) {
    colliders[index] = std::move(colliders.back());
    colliders[index]->index = index;
    watches[index] = watches.back();
  }
  colliders.pop_back();
  watches.pop_back();
  collider.entry_ = nullptr;
  collider.physics_ = nullptr;
  *owned = ColliderEntry{};  // lets go of its Bullet shape and object
  spareColliders.push_back(std::move(owned));
}

void PhysicsWorld::Impl::SwitchOff(ColliderEntry& e) {
  if (!e.on) return;
  DropPairs(e);
  Detach(e);
  RemoveObject(e);
  e.on = false;
  watches[e.index].on = false;
  --collidersOn;
}

void PhysicsWorld::Impl::SwitchOn(ColliderEntry& e) {
  if (e.on) return;
  Collider& c = *e.collider;
  e.on = true;
  ++collidersOn;
  ++c.registration_;
  Watch& w = watches[e.index];
  w.on = true;
  e.isTrigger = c.isTrigger_;
  const int layer = e.node->Layer();
  if (layer != e.layer) {
    RemoveTrigger(e);  // Attach puts it into its new layer's tree
    e.layer = layer;
  }
  const Vec3 previousCenter = e.shape.center;
  const ColliderShape shape = c.WorldShape();
  const bool reshaped = !SameDimensions(shape, e.shape);
  e.shape = shape;
  if (reshaped) BuildShape(e);  // nothing holds the old Bullet shape while the collider is off
  w.version = e.node->TransformVersion();
  w.layer = layer;
  w.dirty = false;
  if (e.isTrigger && e.leaf != nullptr) MoveTrigger(e, previousCenter);
  MarkChanged(e);
  Attach(e, FindBody(e.node));
  if (e.body != nullptr && e.body->compoundDirty) RebuildCompound(*e.body);
}

// --- shapes and bodies -----------------------------------------------------------------------

void PhysicsWorld::Impl::BuildShape(ColliderEntry& e) {
  const ColliderShape& s = e.shape;
  std::unique_ptr<btCollisionShape> shape;
  switch (s.kind) {
    case ColliderShape::Kind::Sphere: shape = std::make_unique<btSphereShape>(s.radius); break;
    case ColliderShape::Kind::Box: shape = std::make_unique<btBoxShape>(ToBt(s.halfExtents)); break;
    case ColliderShape::Kind::Capsule: {
      float height = 2.0f * s.halfSegment;
      if (s.axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(s.radius, height);
      else if (s.axis == 2)
        shape = std::make_unique<btCapsuleShapeZ>(s.radius, height);
      else
        shape = std::make_unique<btCapsuleShape>(s.radius, height);
      break;
    }
  }
  shape->setUserPointer(&e);
  e.btShape = std::move(shape);
}

void PhysicsWorld::Impl::Reshape(ColliderEntry& e) {
  // Whatever holds the old shape lets go of it before it is freed.
  std::unique_ptr<btCollisionShape> old = std::move(e.btShape);
  BuildShape(e);
  if (e.inCompound) {
    RebuildCompound(*e.body);
  } else if (e.objectInWorld) {
    e.object->setCollisionShape(e.btShape.get());
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(e.object->getBroadphaseHandle(), &dispatcher);
  }
}

BodyEntry* PhysicsWorld::Impl::FindBody(const SceneNode* node) const {
  if (bodyNodes.empty()) return nullptr;
  for (const SceneNode* n = node; n != nullptr; n = n->Parent()) {
    auto it = bodyNodes.find(n);
    if (it != bodyNodes.end()) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::Impl::LeaveCompound(ColliderEntry& e) {
  if (!e.inCompound) return;
  auto& children = e.body->children;
  children.erase(std::remove(children.begin(), children.end(), &e), children.end());
  e.inCompound = false;
  RebuildCompound(*e.body);
}

void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
  if (e.body == nullptr) return;
  LeaveCompound(e);
  auto& attached = e.body->attached;
  attached.erase(std::remove(attached.begin(), attached.end(), &e), attached.end());
  e.body = nullptr;
}

// A collider outside any compound: a trigger in its tree, a solid one as a static object.
void PhysicsWorld::Impl::PlaceAlone(ColliderEntry& e) {
  if (e.isTrigger) {
    RemoveObject(e);
    InsertTrigger(e);
  } else {
    RemoveTrigger(e);
    if (!e.objectInWorld) AddObject(e);
  }
}

void PhysicsWorld::Impl::Attach(ColliderEntry& e, BodyEntry* body) {
  if (e.body != body) {
    // Pairs with colliders of the same body end; those with the old body's may begin.
    MarkChanged(e);
    Detach(e);
    e.body = body;
    if (body != nullptr) body->attached.push_back(&e);
  }
  if (body != nullptr && !e.isTrigger) {
    RemoveObject(e);
    RemoveTrigger(e);
    if (!e.inCompound) {
      body->children.push_back(&e);
      e.inCompound = true;
      body->compoundDirty = true;
    }
    return;
  }
  LeaveCompound(e);
  PlaceAlone(e);
}

// --- sync ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::UpdateCollider(ColliderEntry& e, uint64_t version) {
  ColliderShape shape = e.collider->WorldShape();
  bool reshaped = !SameDimensions(shape, e.shape);
  const ColliderShape previous = e.shape;
  e.shape = shape;
  watches[e.index].version = version;
  watches[e.index].dirty = false;
  // A trigger that stays within its box in its tree keeps its pair records; anything else looks
  // for them afresh.
  MarkMoved(e);
  if (reshaped || e.leaf == nullptr) MarkChanged(e);
  // A moved node may have been moved under or out of a physicsBody.
  if (e.body != nullptr || !bodyNodes.empty()) {
    BodyEntry* body = FindBody(e.node);
    if (body != e.body) Attach(e, body);
  }
  if (reshaped) Reshape(e);
  if (e.inCompound) {
    e.body->childPosesDirty = true;
  } else if (e.leaf != nullptr) {
    MoveTrigger(e, previous.center);
    // Within its box, records it sits wholly inside need no test for its own move.
    if (e.openPairs > 0) ListChanged(e);
  } else if (e.objectInWorld) {
    PlaceObject(e);
    dynamics.updateSingleAabb(e.object.get());
    WakeAround(previous.Bounds());
    WakeAround(shape.Bounds());
  }
}

void PhysicsWorld::Impl::ChangeLayer(ColliderEntry& e) {
  int layer = e.node->Layer();
  watches[e.index].layer = layer;
  MarkChanged(e);
  if (e.leaf != nullptr) {
    RemoveTrigger(e);
    e.layer = layer;
    InsertTrigger(e);
  } else if (e.objectInWorld) {
    RemoveObject(e);
    e.layer = layer;
    AddObject(e);
  } else {
    e.layer = layer;
    if (e.inCompound) UpdateFilter(*e.body, false);
  }
}

}  // namespace Engine
