// Rigid bodies: a physicsBody is one Bullet rigid body whose compound shape holds its solid
// colliders; its mass spreads over them by volume. The dynamic ones are simulated and write their
// pose back to their nodes.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/WorldState.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

btScalar ShapeVolume(const ColliderShape& s) {
  constexpr btScalar PI = SIMD_PI;
  switch (s.kind) {
    case ColliderShape::Kind::Sphere: return 4 * PI * s.radius * s.radius * s.radius / 3;
    case ColliderShape::Kind::Box: return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ColliderShape::Kind::Capsule:
      return PI * s.radius * s.radius * (2 * s.halfSegment) + 4 * PI * s.radius * s.radius * s.radius / 3;
  }
  return 0;
}

}  // namespace

// --- registration ----------------------------------------------------------------------------

void PhysicsWorld::AddBody(Body& physicsBody) {
  Impl& im = *impl_;
  if (physicsBody.entry_ != nullptr) return;
  SceneNode* node = physicsBody.Node();
  if (im.bodyNodes.count(node) != 0) {
    Log::Warning("A second Body on '" + Log::PathOf(node) + "' is ignored: a node moves with one body");
    return;
  }
  std::unique_ptr<BodyEntry> owned = im.TakeBodyEntry();
  BodyEntry& b = *owned;
  b.physicsBody = &physicsBody;
  b.node = node;
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(physicsBody.mass_, nullptr, b.compound.get(), btVector3(0, 0, 0));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(KIND_BODY);
  b.syncedVersion = node->TransformVersion();
  im.ApplySettings(b);
  if (!physicsBody.kinematic_) {
    b.body->setLinearVelocity(ToBt(physicsBody.velocity_));
    b.body->setAngularVelocity(ToBt(physicsBody.angularVelocity_));
  }
  b.index = im.bodies.size();
  im.bodies.push_back(std::move(owned));
  // Room in the step's list of moved bodies, so that the step never grows it.
  if (im.moved.capacity() < im.bodies.size()) im.moved.reserve(2 * im.bodies.size());
  im.NoteBodyNode(node, &b);
  physicsBody.entry_ = &b;
  physicsBody.physics_ = this;
  // The enabled colliders below now move with this body (unless a nearer body holds them).
  im.bodyColliders.clear();
  node->ForEachComponentInChildren<Collider>(false, [&im](Collider* c) { im.bodyColliders.push_back(c); });
  for (Collider* c : im.bodyColliders) {
    if (c->entry_ != nullptr && c->physics_ == this && c->entry_->on) im.Attach(*c->entry_, im.FindBody(c->Node()));
  }
  im.RebuildCompound(b);
  im.AddToWorld(b);
}

void PhysicsWorld::RemoveBody(Body& physicsBody) {
  Impl& im = *impl_;
  BodyEntry* b = physicsBody.entry_;
  if (b == nullptr) return;
  physicsBody.velocity_ = FromBt(b->body->getLinearVelocity());
  physicsBody.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  im.RemoveFromWorld(*b);
  im.ForgetBodyNode(b->node);
  // The compound lets go of the colliders' shapes; then each collider finds its new place.
  while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
  for (ColliderEntry* c : b->children) c->inCompound = false;
  b->children.clear();
  std::vector<ColliderEntry*>& attached = im.bodyDetached;  // kept between calls
  attached.assign(b->attached.begin(), b->attached.end());
  b->attached.clear();
  for (ColliderEntry* c : attached) {
    c->body = nullptr;
    im.MarkChanged(*c);  // pairs with the body's other colliders may begin
  }
  for (ColliderEntry* c : attached) {
    im.Attach(*c, im.FindBody(c->node));
    if (c->body != nullptr && c->body->compoundDirty) im.RebuildCompound(*c->body);
  }
  size_t index = b->index;
  std::unique_ptr<BodyEntry> owned = std::move(im.bodies[index]);
  if (index + 1 != im.bodies.size()) {
    im.bodies[index] = std::move(im.bodies.back());
    im.bodies[index]->index = index;
  }
  im.bodies.pop_back();
  physicsBody.entry_ = nullptr;
  physicsBody.physics_ = nullptr;
  // Kept for the next body, with the room its lists had.
  std::vector<ColliderEntry*> keptAttached = std::move(owned->attached);
  std::vector<ColliderEntry*> keptChildren = std::move(owned->children);
  *owned = BodyEntry{};  // lets go of its Bullet body and compound
  owned->attached = std::move(keptAttached);
  owned->children = std::move(keptChildren);
  im.spareBodies.push_back(std::move(owned));
}

void PhysicsWorld::BodyChanged(Body& physicsBody) {
  Impl& im = *impl_;
  BodyEntry& b = *physicsBody.entry_;
  if (b.body->isKinematicObject() == physicsBody.kinematic_) {
    im.ApplySettings(b);
    b.body->activate(true);
    return;
  }
  // Kinematic and dynamic bodies pair with different things: the body goes back through the
  // broadphase.
  im.RemoveFromWorld(b);
  im.ApplySettings(b);
  if (!physicsBody.kinematic_) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  im.AddToWorld(b);
}

// --- the body in Bullet -------------------------------------------------------------------

void PhysicsWorld::Impl::ApplySettings(BodyEntry& b) {
  const Body& rb = *b.physicsBody;
  btRigidBody& body = *b.body;
  bool wasKinematic = body.isKinematicObject();
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setDamping(rb.drag_, rb.angularDrag_);
  body.setSleepingThresholds(0.1f, 0.1f);
  if (rb.kinematic_) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  UpdateMass(b);
}

void PhysicsWorld::Impl::UpdateMass(BodyEntry& b) {
  const Body& rb = *b.physicsBody;
  btRigidBody& body = *b.body;
  if (rb.kinematic_)
    body.setMassProps(0, btVector3(0, 0, 0));
  else
    body.setMassProps(rb.mass_, b.unitInertia * rb.mass_);
  body.updateInertiaTensor();
  body.setGravity(rb.useGravity_ && !rb.kinematic_ ? ToBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::RebuildCompound(BodyEntry& b) {
  btCompoundShape& compound = *b.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  btTransform nodePose = NodeTransform(*b.node);
  btTransform toNode = nodePose.inverse();
  std::vector<btScalar>& masses = compoundMasses;
  masses.clear();
  btScalar volume = 0;
  for (const ColliderEntry* c : b.children) {
    compound.addChildShape(toNode * MakeTransform(c->shape.center, c->shape.rotation), c->btShape.get());
    masses.push_back(ShapeVolume(c->shape));
    volume += masses.back();
  }
  // The mass spreads over the shapes by volume; the body turns about where it is centred.
  b.principal.setIdentity();
  b.unitInertia.setValue(0, 0, 0);
  if (!masses.empty()) {
    for (btScalar& m : masses) m = volume > 0 ? m / volume : btScalar(1) / btScalar(masses.size());
    compound.calculatePrincipalAxisTransform(masses.data(), b.principal, b.unitInertia);
    btTransform fromPrincipal = b.principal.inverse();
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      compound.updateChildTransform(i, fromPrincipal * compound.getChildTransform(i), false);
    compound.recalculateLocalAabb();
  }
  btTransform pose = nodePose * b.principal;
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.compoundDirty = false;
  b.childPosesDirty = false;
  UpdateMass(b);
  UpdateFilter(b, false);
  if (b.inWorld) dynamics.updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::UpdateChildPoses(BodyEntry& b) {
  b.childPosesDirty = false;
  btCompoundShape& compound = *b.compound;
  btTransform toBody = (NodeTransform(*b.node) * b.principal).inverse();
  // Rounding grows with the distance from the world's origin.
  btScalar tolerance = btScalar(1e-5) * (1 + toBody.getOrigin().length());
  for (size_t i = 0; i < b.children.size(); ++i) {
    const ColliderEntry& c = *b.children[i];
    btTransform pose = toBody * MakeTransform(c.shape.center, c.shape.rotation);
    const btTransform& now = compound.getChildTransform(static_cast<int>(i));
    // A child that only rode along with its body comes out the same, up to rounding; one that
    // moved within the body moves its centre of mass too.
    if ((pose.getOrigin() - now.getOrigin()).length2() > tolerance * tolerance ||
        std::abs(pose.getRotation().dot(now.getRotation())) < 1.0f - 1e-6f) {
      RebuildCompound(b);
      return;
    }
  }
}

void PhysicsWorld::Impl::UpdateFilter(BodyEntry& b, bool force) {
  int group = 0, mask = 0;
  for (const ColliderEntry* c : b.children) {
    group |= LayerBit(c->layer);
    mask |= MaskOf(c->layer);
  }
  if (!force && group == b.filterGroup && mask == b.filterMask) return;
  b.filterGroup = group;
  b.filterMask = mask;
  if (b.inWorld) {
    RemoveFromWorld(b);
    AddToWorld(b);
  }
}

void PhysicsWorld::Impl::AddToWorld(BodyEntry& b) {
  dynamics.addRigidBody(b.body.get(), b.filterGroup, b.filterMask);
  b.inWorld = true;
  if (!b.physicsBody->kinematic_) ++dynamicBodies;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyEntry& b) {
  if (!b.inWorld) return;
  btVector3 lo, hi;
  b.body->getAabb(lo, hi);
  dynamics.removeRigidBody(b.body.get());
  b.inWorld = false;
  if (!b.body->isKinematicObject()) --dynamicBodies;
  WakeAround(Box3::FromMinMax(FromBt(lo), FromBt(hi)));
}

void PhysicsWorld::Impl::MoveBodyToNode(BodyEntry& b, uint64_t version) {
  btTransform pose = NodeTransform(*b.node) * b.principal;
  b.body->setWorldTransform(pose);
  if (!b.physicsBody->kinematic_) {
    // A dynamic body whose node was moved is teleported, keeping its velocity.
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
  }
  b.syncedVersion = version;
  if (b.inWorld) dynamics.updateSingleAabb(b.body.get());
}

bool PhysicsWorld::Impl::WriteBack() {
  // Outer bodies first, so that a body inside another lands where the simulation put it; bodies
  // at one depth keep their order. The list is kept between steps (it has room for every body).
  moved.clear();
  for (auto& up : bodies) {
    BodyEntry& b = *up;
    if (!b.inWorld || b.physicsBody->kinematic_ || !b.body->isActive()) continue;
    int depth = 0;
    for (const SceneNode* n = b.node; n != nullptr; n = n->Parent()) ++depth;
    moved.push_back({depth, static_cast<uint32_t>(moved.size()), &b});
  }
  if (moved.empty()) return false;
  if (moved.size() > 1) {
    std::sort(moved.begin(), moved.end(), [](const MovedBody& x, const MovedBody& y) {
      return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });
  }
  for (const MovedBody& m : moved) {
    BodyEntry* b = m.body;
    btTransform pose = b->body->getWorldTransform() * b->principal.inverse();
    b->node->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()).Normalized());
    // Bullet refreshes a body's box before it moves it: refresh it after, for the trigger tests
    // and the queries that come next.
    dynamics.updateSingleAabb(b->body.get());
  }
  for (const MovedBody& m : moved) m.body->syncedVersion = m.body->node->TransformVersion();
  return true;
}

}  // namespace Engine
