// The physics world's step, the sync that brings colliders and bodies to their nodes, and its
// public calls. The rest is in the sources named in internal/WorldState.h.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsReflection.h"
#include "engine/physics/internal/WorldState.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

// Solid colliders of one body share its compound shape; each child still meets other shapes by
// its own layer.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
  auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
  return ea == nullptr || eb == nullptr || PhysicsLayers::Collide(ea->layer, eb->layer);
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_, World& world_) : owner(owner_), world(world_) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // The engine keeps the boxes of static colliders up to date itself; Bullet refreshes bodies.
  dynamics.setForceUpdateAllAabbs(false);
  dynamics.setGravity(ToBt(gravity));
  gCompoundChildShapePairCallback = ChildShapesMeet;
  gCompoundCompoundChildShapePairCallback = ChildShapesMeet;
  layersVersion = PhysicsLayers::Version();
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) {
    if (b->inWorld) dynamics.removeRigidBody(b->body.get());
    b->physicsBody->entry_ = nullptr;
    b->physicsBody->physics_ = nullptr;
  }
  for (auto& e : colliders) {
    if (e->objectInWorld) dynamics.removeCollisionObject(e->object.get());
    e->collider->entry_ = nullptr;
    e->collider->physics_ = nullptr;
  }
}

void PhysicsWorld::Impl::Sync() {
  if (PhysicsLayers::Version() != layersVersion) RefreshFilters();
  constexpr size_t AHEAD = 8;
  stayHearers.clear();
  for (size_t i = 0; i < watches.size(); ++i) {
    // The node, the entry and the collider of a few colliders ahead, the entry first (it names
    // the collider): for thousands of moving bolts the walk waits on memory, not on sums.
    if (i + AHEAD < watches.size()) {
      __builtin_prefetch(watches[i + AHEAD].node);
      const char* entry = reinterpret_cast<const char*>(colliders[i + AHEAD].get());
      __builtin_prefetch(entry);
      __builtin_prefetch(entry + 64);
      __builtin_prefetch(entry + 128);
    }
    if (i + AHEAD / 2 < watches.size()) __builtin_prefetch(colliders[i + AHEAD / 2]->collider);
    Watch& w = watches[i];
    if (!w.on) continue;
    uint64_t version = w.node->TransformVersion();
    if (version != w.version || w.dirty) UpdateCollider(*colliders[i], version);
    if (w.node->Layer() != w.layer) ChangeLayer(*colliders[i]);
    // Read with the layer, next to it on the node: the pair records then need no node for stays.
    w.hearsStay = w.node->HearsTriggerStay();
    if (w.hearsStay) stayHearers.push_back(static_cast<uint32_t>(i));
  }
  for (auto& up : bodies) {
    BodyEntry& b = *up;
    uint64_t version = b.node->TransformVersion();
    if (version != b.syncedVersion) MoveBodyToNode(b, version);
    if (b.compoundDirty)
      RebuildCompound(b);
    else if (b.childPosesDirty)
      UpdateChildPoses(b);
  }
}

// --- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(*this, world)) { RegisterPhysicsContent(); }

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (PhysicsWorld* physics = world.GetSystem<PhysicsWorld>()) return *physics;
  return *world.AddSystem<PhysicsWorld>(world);
}

Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->gravity = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
  for (auto& b : impl_->bodies) {
    impl_->UpdateMass(*b);
    b->body->activate(true);
  }
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

int PhysicsWorld::ColliderCount() const { return impl_->collidersOn; }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::TriggerPairCount() const { return impl_->pairCount; }

void PhysicsWorld::OnFixedStep(float dt) {
  Impl& im = *impl_;
  im.Sync();
  if (im.dynamicBodies > 0) {
    im.dynamics.stepSimulation(dt, 0, dt);
    // The moved bodies carry their colliders and triggers along: bring those up to date before
    // the trigger tests.
    if (im.WriteBack()) im.Sync();
  } else {
    // Nothing to simulate: kinematic bodies only need their velocities, the broadphase its upkeep.
    for (auto& b : im.bodies)
      if (b->inWorld && b->physicsBody->kinematic_) b->body->saveKinematicState(dt);
    im.broadphase.calculateOverlappingPairs(&im.dispatcher);
  }
  im.FindTriggerPairs();
  im.UpdatePairs();
  im.Deliver();
}

}  // namespace Engine
