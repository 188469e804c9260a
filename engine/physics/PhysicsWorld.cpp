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
  // A body enters the broadphase with the layers of all its children merged, so pairs arrive here
  // that the matrix keeps apart; this settles them child by child. A shape without an entry is let
  // through.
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
  // Room and entries for a busy level's colliders and bodies from the start (see spareColliders).
  constexpr size_t COLLIDERS = 1024, BODIES = 256, COLLIDERS_AHEAD = 512, BODIES_AHEAD = 128;
  colliders.reserve(COLLIDERS);
  watches.reserve(COLLIDERS);
  spareColliders.reserve(COLLIDERS);
  bodies.reserve(BODIES);
  spareBodies.reserve(BODIES);
  spareBodyNodes.reserve(BODIES);
  bodyNodes.reserve(BODIES);
  bodyColliders.reserve(64);
  bodyDetached.reserve(64);
  for (size_t i = 0; i < COLLIDERS_AHEAD; ++i) spareColliders.push_back(std::make_unique<ColliderEntry>());
  for (size_t i = 0; i < BODIES_AHEAD; ++i) {
    auto body = std::make_unique<BodyEntry>();
    body->attached.reserve(8);
    body->children.reserve(8);
    spareBodies.push_back(std::move(body));
    const auto* key = reinterpret_cast<const SceneNode*>(i + 1);  // a placeholder, taken out at once
    bodyNodes.emplace(key, nullptr);
    spareBodyNodes.push_back(bodyNodes.extract(key));
  }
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

void PhysicsWorld::Impl::Sync(bool forStep) {
  if (PhysicsLayers::Version() != layersVersion) RefreshFilters();
  // First a look at each node, then the colliders whose node moved or changed its layer: for
  // thousands of moving bolts that second walk waits on memory, not on sums, so it fetches the
  // entries and colliders a few places ahead (the entry first: it names the collider).
  constexpr size_t AHEAD = 8;
  if (forStep) stayHearers.clear();
  due.clear();
  for (size_t i = 0; i < watches.size(); ++i) {
    if (i + AHEAD < watches.size()) __builtin_prefetch(watches[i + AHEAD].node);
    Watch& w = watches[i];
    if (!w.on) continue;
    if (w.node->TransformVersion() != w.version || w.dirty || w.node->Layer() != w.layer)
      due.push_back(static_cast<uint32_t>(i));
    // For the step's stays, read with the layer, next to it on the node: the pair records then
    // need no node for stays.
    if (!forStep) continue;
    const bool hears = w.node->HearsTriggerStay();
    if (hears != w.hearsStay) w.hearsStay = hears;
    if (hears) stayHearers.push_back(static_cast<uint32_t>(i));
  }
  for (size_t k = 0; k < due.size(); ++k) {
    if (k + AHEAD < due.size()) {
      const char* entry = reinterpret_cast<const char*>(colliders[due[k + AHEAD]].get());
      __builtin_prefetch(entry);
      __builtin_prefetch(entry + 64);
      __builtin_prefetch(entry + 128);
    }
    if (k + AHEAD / 2 < due.size()) __builtin_prefetch(colliders[due[k + AHEAD / 2]]->collider);
    const size_t i = due[k];
    const Watch& w = watches[i];
    uint64_t version = w.node->TransformVersion();
    if (version != w.version || w.dirty) UpdateCollider(*colliders[i], version);
    if (w.node->Layer() != w.layer) ChangeLayer(*colliders[i]);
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

// Defined here because Impl must be a complete type where its unique_ptr is destroyed.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (PhysicsWorld* physics = world.GetSystem<PhysicsWorld>()) return *physics;
  return *world.AddSystem<PhysicsWorld>(world);
}

Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->gravity = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
  // Bodies are flagged to ignore the world's gravity, so each gets it through UpdateMass; they are
  // woken because a sleeping body would not react.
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
  im.Sync(true);
  if (im.dynamicBodies > 0) {
    im.dynamics.stepSimulation(dt, 0, dt);
    // The moved bodies carry their colliders and triggers along: bring those up to date before
    // the trigger tests.
    if (im.WriteBack()) im.Sync(true);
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
