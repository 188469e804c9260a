#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsReflection.h"
#include "engine/physics/Body.h"
#include "engine/physics/internal/BodyEntry.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ColliderEntry.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

btTransform NodeTransform(const SceneNode& node) { return MakeTransform(node.Position(), node.Rotation()); }

int LayerBit(int layer) { return static_cast<int>(LayerSet::Of(layer).bits); }
int MaskOf(int layer) { return static_cast<int>(PhysicsLayers::CollisionMask(layer).bits); }

ColliderEntry* ColliderOf(const btCollisionObject* o) { return static_cast<ColliderEntry*>(o->getUserPointer()); }
BodyEntry* BodyOf(const btCollisionObject* o) { return static_cast<BodyEntry*>(o->getUserPointer()); }

// A moving trigger's box in its tree holds where it will be over this many steps of its present
// motion, up to this far ahead (or four times its own size, if more). Longer boxes mean fewer
// tree updates for a flying bullet but more candidates to test exactly.
constexpr float TRIGGER_LOOKAHEAD_STEPS = 8.0f;
constexpr float TRIGGER_LOOKAHEAD_REACH = 2.0f;
constexpr float TRIGGER_BOX_MARGIN = 0.02f;

btDbvtVolume VolumeOf(const Box3& box) { return btDbvtVolume::FromMM(ToBt(box.Min()), ToBt(box.Max())); }

bool Contains(const Box3& outer, const Box3& inner) {
  Vec3 a = outer.Min(), b = outer.Max(), c = inner.Min(), d = inner.Max();
  return a.x <= c.x && a.y <= c.y && a.z <= c.z && b.x >= d.x && b.y >= d.y && b.z >= d.z;
}

bool SameDimensions(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         a.halfSegment == b.halfSegment && a.axis == b.axis;
}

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

// Solid colliders of one body share its compound shape; each child still meets other shapes by
// its own layer.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
  auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
  return ea == nullptr || eb == nullptr || PhysicsLayers::Collide(ea->layer, eb->layer);
}

bool IsDynamicBody(const btCollisionObject* o) {
  return o->getUserIndex() == KIND_BODY && !o->isStaticOrKinematicObject();
}

// Bullet's broadphase holds static colliders and bodies; a pair of them needs a dynamic body on
// one side, and layers the collision matrix lets meet.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    return IsDynamicBody(static_cast<const btCollisionObject*>(p0->m_clientObject)) ||
           IsDynamicBody(static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

// Bullet does not wake a resting body when the ground under it moves or goes away.
struct BodyWaker final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (IsDynamicBody(o)) o->activate(true);
    return true;
  }
};

// Gathers what a query's box or ray passes in Bullet's broadphase (solid colliders and bodies)
// and in the trigger trees.
struct Candidates final : btBroadphaseRayCallback, btDbvt::ICollide {
  std::vector<const btCollisionObject*> objects;
  std::vector<ColliderEntry*> triggers;

  void SetRay(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
    }
    m_lambda_max = dir.dot(to - from);
  }
  void Clear() {
    objects.clear();
    triggers.clear();
  }
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  using btDbvt::ICollide::Process;
  void Process(const btDbvtNode* leaf) override { triggers.push_back(static_cast<ColliderEntry*>(leaf->data)); }
};

// What the sync checks of each collider, packed together so that a sync over thousands of
// colliders that did not move costs one look at each node.
struct Watch {
  const SceneNode* node;
  uint64_t version;  // the node's transform version the collider was last brought to
  int layer;         // the node's layer then
  bool dirty;        // centre or dimensions changed since
};

enum class TriggerPhase { Enter, Stay, Exit };

// Two overlapping colliders, `a` the older one.
struct TriggerPair {
  uint64_t first;
  uint64_t second;
  ColliderEntry* a;
  ColliderEntry* b;
};

bool PairBefore(const TriggerPair& x, const TriggerPair& y) {
  return x.first != y.first ? x.first < y.first : x.second < y.second;
}

struct TriggerEvent {
  TriggerPhase phase;
  Ref<Collider> a;
  Ref<Collider> b;
  uint32_t registrationA;
  uint32_t registrationB;
};

}  // namespace

// --- the world's state -----------------------------------------------------------------------

struct PhysicsWorld::Impl {
  Impl(PhysicsWorld& owner_, World& world_);
  ~Impl();

  PhysicsWorld& owner;
  World& world;
  // Bullet's world holds the static colliders and the bodies, for contacts and for queries.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  uint64_t layersVersion = 0;

  // Triggers are kept out of it, in one tree per layer: the two sides' bullets then never look at
  // each other, and the trigger tests walk only the pairs of layers the collision matrix joins.
  std::array<btDbvt, Layers::COUNT> triggerTrees;
  std::array<int, Layers::COUNT> triggerCounts{};
  uint32_t triggerLayers = 0;  // the layers with at least one trigger

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<Watch> watches;  // one per collider, at the same index
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::unordered_map<const SceneNode*, BodyEntry*> bodyNodes;
  int dynamicBodies = 0;

  std::vector<TriggerPair> pairs;  // overlapping now, sorted; less those of droppedSerials
  std::vector<uint64_t> droppedSerials;  // colliders whose pairs went with them since the last step
  std::vector<TriggerPair> found;
  std::vector<TriggerEvent> events;
  std::vector<Ref<Component>> receivers;
  std::vector<BodyEntry*> moved;
  Candidates candidates;
  btNodeStack nodeStack;

  // colliders
  void BuildShape(ColliderEntry& e);
  void Reshape(ColliderEntry& e);
  void AddObject(ColliderEntry& e);
  void RemoveObject(ColliderEntry& e);
  void PlaceObject(ColliderEntry& e);
  void InsertTrigger(ColliderEntry& e);
  void RemoveTrigger(ColliderEntry& e);
  void MoveTrigger(ColliderEntry& e, const Vec3& previousCenter);
  void PlaceAlone(ColliderEntry& e);
  void Attach(ColliderEntry& e, BodyEntry* body);
  void LeaveCompound(ColliderEntry& e);
  BodyEntry* FindBody(const SceneNode* node) const;
  void UpdateCollider(ColliderEntry& e, uint64_t version);
  void ChangeLayer(ColliderEntry& e);
  void DropPairs(ColliderEntry& e);
  bool Dropped(const TriggerPair& p) const;  // droppedSerials sorted
  void SweepDroppedPairs();
  void WakeAround(const Box3& box);

  // bodies
  void ApplySettings(BodyEntry& b);
  void UpdateMass(BodyEntry& b);
  void RebuildCompound(BodyEntry& b);
  void UpdateChildPoses(BodyEntry& b);
  void UpdateFilter(BodyEntry& b, bool force);
  void AddToWorld(BodyEntry& b);
  void RemoveFromWorld(BodyEntry& b);
  void MoveBodyToNode(BodyEntry& b, uint64_t version);
  bool WriteBack();

  void Sync();
  void RefreshFilters();

  // triggers
  void FindTriggerPairs();
  void TestPair(ColliderEntry& a, ColliderEntry& b);
  void Compare();
  void Deliver();
  bool Live(const TriggerEvent& ev) const;
  bool Notify(SceneNode& node, const TriggerEvent& ev, Collider* other);

  // queries
  bool Accepts(const ColliderEntry& e, LayerSet mask, TriggerQuery triggers) const {
    return mask.Contains(e.layer) && !(triggers == TriggerQuery::Ignore && e.isTrigger);
  }
  // The trigger layers a query looks at.
  uint32_t QueriedTriggerLayers(LayerSet mask, TriggerQuery triggers) const {
    return triggers == TriggerQuery::Ignore ? 0u : (mask.bits & triggerLayers);
  }
  // Calls f on every collider among the candidates gathered.
  template <class F>
  void ForEachCandidate(F&& f) {
    for (const btCollisionObject* o : candidates.objects) {
      if (o->getUserIndex() == KIND_BODY) {
        for (ColliderEntry* c : BodyOf(o)->children) f(*c);
      } else {
        f(*ColliderOf(o));
      }
    }
    for (ColliderEntry* t : candidates.triggers) f(*t);
  }
  std::vector<RayHit> Cast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerSet mask,
                               TriggerQuery triggers, bool nearestOnly);
};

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

// --- colliders -------------------------------------------------------------------------------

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

void PhysicsWorld::Impl::InsertTrigger(ColliderEntry& e) {
  if (e.leaf != nullptr) return;
  e.leafBox = e.shape.Bounds();
  e.leafBox.extents += Vec3::One() * TRIGGER_BOX_MARGIN;
  e.leaf = triggerTrees[e.layer].insert(VolumeOf(e.leafBox), &e);
  ++triggerCounts[e.layer];
  triggerLayers |= LayerSet::Of(e.layer).bits;
}

void PhysicsWorld::Impl::RemoveTrigger(ColliderEntry& e) {
  if (e.leaf == nullptr) return;
  triggerTrees[e.layer].remove(e.leaf);
  e.leaf = nullptr;
  if (--triggerCounts[e.layer] == 0) triggerLayers &= ~LayerSet::Of(e.layer).bits;
}

void PhysicsWorld::Impl::MoveTrigger(ColliderEntry& e, const Vec3& previousCenter) {
  Box3 box = e.shape.Bounds();
  if (Contains(e.leafBox, box)) return;
  // Out of its box: give it one that also holds where it will be over the next few steps if it
  // keeps going as it did (but not the whole way of a teleport).
  Vec3 motion = e.shape.center - previousCenter;
  float step = motion.Length();
  float reach = std::max(TRIGGER_LOOKAHEAD_REACH, 4.0f * box.extents.Length());
  if (step > 0.0f && step * 2.0f <= reach)
    box.Encapsulate(Box3(box.center + motion * std::min(TRIGGER_LOOKAHEAD_STEPS, reach / step), box.Size()));
  // A little slack, so that rounding and jitter do not count as leaving the box.
  box.extents += Vec3::One() * TRIGGER_BOX_MARGIN;
  e.leafBox = box;
  btDbvtVolume volume = VolumeOf(box);
  triggerTrees[e.layer].update(e.leaf, volume);
}

void PhysicsWorld::Impl::WakeAround(const Box3& box) {
  if (dynamicBodies == 0) return;
  BodyWaker waker;
  broadphase.aabbTest(ToBt(box.Min()), ToBt(box.Max()), waker);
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
    if (e.body != nullptr) {
      LeaveCompound(e);
      auto& attached = e.body->attached;
      attached.erase(std::remove(attached.begin(), attached.end(), &e), attached.end());
    }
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

void PhysicsWorld::Impl::UpdateCollider(ColliderEntry& e, uint64_t version) {
  ColliderShape shape = e.collider->WorldShape();
  bool reshaped = !SameDimensions(shape, e.shape);
  Box3 oldBounds = e.shape.Bounds();
  Vec3 previousCenter = e.shape.center;
  e.shape = shape;
  watches[e.index].version = version;
  watches[e.index].dirty = false;
  // A moved node may have been moved under or out of a physicsBody.
  if (e.body != nullptr || !bodyNodes.empty()) {
    BodyEntry* body = FindBody(e.node);
    if (body != e.body) Attach(e, body);
  }
  if (reshaped) Reshape(e);
  if (e.inCompound) {
    e.body->childPosesDirty = true;
  } else if (e.leaf != nullptr) {
    MoveTrigger(e, previousCenter);
  } else if (e.objectInWorld) {
    PlaceObject(e);
    dynamics.updateSingleAabb(e.object.get());
    WakeAround(oldBounds);
    WakeAround(shape.Bounds());
  }
}

void PhysicsWorld::Impl::ChangeLayer(ColliderEntry& e) {
  int layer = e.node->Layer();
  watches[e.index].layer = layer;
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

void PhysicsWorld::Impl::DropPairs(ColliderEntry& e) {
  // A bolt switched off by its hit drops its pairs while thousands of others stay: only note its
  // serial here, and sweep every noted collider's pairs out in one pass before the next step
  // compares (the entry may be gone by then; its serial is never another collider's). Its
  // partners' counts stay high until that step recounts them, which only costs them a note.
  if (e.pairCount == 0) return;
  e.pairCount = 0;
  droppedSerials.push_back(e.serial);
}

bool PhysicsWorld::Impl::Dropped(const TriggerPair& p) const {
  return std::binary_search(droppedSerials.begin(), droppedSerials.end(), p.first) ||
         std::binary_search(droppedSerials.begin(), droppedSerials.end(), p.second);
}

void PhysicsWorld::Impl::SweepDroppedPairs() {
  if (droppedSerials.empty()) return;
  std::sort(droppedSerials.begin(), droppedSerials.end());
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [this](const TriggerPair& p) { return Dropped(p); }),
              pairs.end());
  droppedSerials.clear();
}

// --- bodies ----------------------------------------------------------------------------------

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
  std::vector<btScalar> masses;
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
  moved.clear();
  for (auto& up : bodies) {
    BodyEntry& b = *up;
    if (b.inWorld && !b.physicsBody->kinematic_ && b.body->isActive()) moved.push_back(&b);
  }
  if (moved.empty()) return false;
  // Outer bodies first, so that a body inside another lands where the simulation put it.
  auto depth = [](const SceneNode* n) {
    int d = 0;
    for (; n != nullptr; n = n->Parent()) ++d;
    return d;
  };
  if (moved.size() > 1) {
    std::stable_sort(moved.begin(), moved.end(),
                     [&depth](const BodyEntry* x, const BodyEntry* y) { return depth(x->node) < depth(y->node); });
  }
  for (BodyEntry* b : moved) {
    btTransform pose = b->body->getWorldTransform() * b->principal.inverse();
    b->node->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()).Normalized());
    // Bullet refreshes a body's box before it moves it: refresh it after, for the trigger tests
    // and the queries that come next.
    dynamics.updateSingleAabb(b->body.get());
  }
  for (BodyEntry* b : moved) b->syncedVersion = b->node->TransformVersion();
  return true;
}

// --- sync ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::RefreshFilters() {
  layersVersion = PhysicsLayers::Version();
  for (auto& e : colliders) {
    if (!e->objectInWorld) continue;
    RemoveObject(*e);
    AddObject(*e);
  }
  for (auto& b : bodies) UpdateFilter(*b, true);
}

void PhysicsWorld::Impl::Sync() {
  if (PhysicsLayers::Version() != layersVersion) RefreshFilters();
  constexpr size_t AHEAD = 8;
  for (size_t i = 0; i < watches.size(); ++i) {
    if (i + AHEAD < watches.size()) __builtin_prefetch(watches[i + AHEAD].node);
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

// --- triggers --------------------------------------------------------------------------------

void PhysicsWorld::Impl::TestPair(ColliderEntry& a, ColliderEntry& b) {
  if (a.node == b.node || (a.body != nullptr && a.body == b.body)) return;
  if (!PhysicsLayers::Collide(a.layer, b.layer)) return;
  if (!ColliderShape::Overlap(a.shape, b.shape)) return;
  if (a.serial < b.serial)
    found.push_back({a.serial, b.serial, &a, &b});
  else
    found.push_back({b.serial, a.serial, &b, &a});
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
  std::sort(found.begin(), found.end(), PairBefore);
}

void PhysicsWorld::Impl::Compare() {
  SweepDroppedPairs();
  events.clear();
  auto emit = [this](TriggerPhase phase, const TriggerPair& p) {
    events.push_back({phase, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider), p.a->collider->registration_,
                      p.b->collider->registration_});
  };
  size_t i = 0, j = 0;
  while (i < pairs.size() || j < found.size()) {
    if (j == found.size() || (i < pairs.size() && PairBefore(pairs[i], found[j]))) {
      emit(TriggerPhase::Exit, pairs[i++]);
    } else if (i == pairs.size() || PairBefore(found[j], pairs[i])) {
      emit(TriggerPhase::Enter, found[j++]);
    } else {
      emit(TriggerPhase::Stay, found[j]);
      ++i;
      ++j;
    }
  }
  for (const TriggerPair& p : pairs) p.a->pairCount = p.b->pairCount = 0;
  for (const TriggerPair& p : found) {
    ++p.a->pairCount;
    ++p.b->pairCount;
  }
  pairs.swap(found);
}

bool PhysicsWorld::Impl::Live(const TriggerEvent& ev) const {
  auto live = [this](const Ref<Collider>& ref, uint32_t registration) {
    const Collider* c = ref.Get();
    return c != nullptr && c->entry_ != nullptr && c->physics_ == &owner && c->registration_ == registration;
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

// --- queries ---------------------------------------------------------------------------------

std::vector<RayHit> PhysicsWorld::Impl::Cast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerSet mask, TriggerQuery triggers, bool nearestOnly) {
  std::vector<RayHit> hits;
  Vec3 dir = direction.Normalized();
  if (dir.SqrLength() == 0.0f || !(maxDistance >= 0.0f)) return hits;
  Sync();
  uint32_t triggerTreesToCast = QueriedTriggerLayers(mask, triggers);
  float reach = maxDistance;
  if (!std::isfinite(reach)) {
    // An endless ray only needs to run past the farthest corner of everything there is.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    for (int layer = 0; layer < Layers::COUNT; ++layer) {
      const btDbvt& tree = triggerTrees[layer];
      if ((triggerTreesToCast & LayerSet::Of(layer).bits) == 0 || tree.m_root == nullptr) continue;
      lo.setMin(tree.m_root->volume.Mins());
      hi.setMax(tree.m_root->volume.Maxs());
    }
    reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p{(corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z()};
      reach = std::max(reach, Vec3::Distance(origin, p));
    }
  }
  // The boxes can be exact, and a box test leaves out one that the ray only reaches at its very
  // end: run it a little further and let the exact tests keep maxDistance.
  reach += 1e-3f + reach * 1e-5f;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  candidates.Clear();
  candidates.SetRay(from, to);
  broadphase.rayTest(from, to, candidates);
  for (int layer = 0; layer < Layers::COUNT; ++layer) {
    const btDbvt& tree = triggerTrees[layer];
    if ((triggerTreesToCast & LayerSet::Of(layer).bits) == 0) continue;
    tree.rayTestInternal(tree.m_root, from, to, candidates.m_rayDirectionInverse, candidates.m_signs,
                         candidates.m_lambda_max, btVector3(0, 0, 0), btVector3(0, 0, 0), nodeStack, candidates);
  }

  std::vector<std::pair<uint64_t, RayHit>> entered;  // with the collider's serial
  ForEachCandidate([&](ColliderEntry& e) {
    if (!Accepts(e, mask, triggers)) return;
    RayHit hit;
    if (!e.shape.Raycast(origin, dir, maxDistance, hit.distance, hit.normal)) return;
    hit.collider = e.collider;
    hit.point = origin + dir * hit.distance;
    entered.emplace_back(e.serial, hit);
  });
  auto nearer = [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  };
  if (nearestOnly) {
    auto best = std::min_element(entered.begin(), entered.end(), nearer);
    if (best != entered.end()) hits.push_back(best->second);
    return hits;
  }
  std::sort(entered.begin(), entered.end(), nearer);
  hits.reserve(entered.size());
  for (auto& e : entered) hits.push_back(e.second);
  return hits;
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

std::optional<RayHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerSet mask, TriggerQuery triggers) {
  auto hits = impl_->Cast(origin, direction, maxDistance, mask, triggers, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RayHit> PhysicsWorld::RaycastEveryHit(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerSet mask, TriggerQuery triggers) {
  return impl_->Cast(origin, direction, maxDistance, mask, triggers, false);
}

std::vector<Collider*> PhysicsWorld::SphereOverlap(const Vec3& center, float radius, LayerSet mask,
                                                   TriggerQuery triggers) {
  std::vector<Collider*> result;
  if (!(radius >= 0.0f)) return result;
  Impl& im = *impl_;
  im.Sync();
  Vec3 r(radius, radius, radius);
  im.candidates.Clear();
  im.broadphase.aabbTest(ToBt(center - r), ToBt(center + r), im.candidates);
  uint32_t treesToSearch = im.QueriedTriggerLayers(mask, triggers);
  btDbvtVolume volume = VolumeOf(Box3::FromMinMax(center - r, center + r));
  for (int layer = 0; layer < Layers::COUNT; ++layer) {
    if ((treesToSearch & LayerSet::Of(layer).bits) == 0) continue;
    const btDbvt& tree = im.triggerTrees[layer];
    tree.collideTVNoStackAlloc(tree.m_root, volume, im.nodeStack, im.candidates);
  }
  ColliderShape probe = ColliderShape::Sphere(center, radius);
  std::vector<ColliderEntry*> inside;
  im.ForEachCandidate([&](ColliderEntry& e) {
    if (im.Accepts(e, mask, triggers) && ColliderShape::Overlap(probe, e.shape)) inside.push_back(&e);
  });
  std::sort(inside.begin(), inside.end(), [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
  result.reserve(inside.size());
  for (ColliderEntry* e : inside) result.push_back(e->collider);
  return result;
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::TriggerPairCount() const {
  Impl& im = *impl_;
  std::sort(im.droppedSerials.begin(), im.droppedSerials.end());
  return static_cast<int>(std::count_if(im.pairs.begin(), im.pairs.end(), [&im](const TriggerPair& p) { return !im.Dropped(p); }));
}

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
  im.Compare();
  im.Deliver();
}

// --- registration ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  Impl& im = *impl_;
  if (collider.entry_ != nullptr) return;
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *owned;
  e.collider = &collider;
  e.node = collider.Node();
  e.serial = collider.serial_;
  e.layer = e.node->Layer();
  e.isTrigger = collider.isTrigger_;
  e.shape = collider.WorldShape();
  im.BuildShape(e);
  e.index = im.colliders.size();
  im.colliders.push_back(std::move(owned));
  im.watches.push_back({e.node, e.node->TransformVersion(), e.layer, false});
  collider.entry_ = &e;
  collider.physics_ = this;
  ++collider.registration_;
  im.Attach(e, im.FindBody(e.node));
  if (e.body != nullptr && e.body->compoundDirty) im.RebuildCompound(*e.body);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  Impl& im = *impl_;
  ColliderEntry* e = collider.entry_;
  if (e == nullptr) return;
  im.DropPairs(*e);
  if (e->body != nullptr) {
    im.LeaveCompound(*e);
    auto& attached = e->body->attached;
    attached.erase(std::remove(attached.begin(), attached.end(), e), attached.end());
    e->body = nullptr;
  }
  im.RemoveObject(*e);
  im.RemoveTrigger(*e);
  size_t index = e->index;
  std::unique_ptr<ColliderEntry> owned = std::move(im.colliders[index]);
  if (index + 1 != im.colliders.size()) {
    im.colliders[index] = std::move(im.colliders.back());
    im.colliders[index]->index = index;
    im.watches[index] = im.watches.back();
  }
  im.colliders.pop_back();
  im.watches.pop_back();
  collider.entry_ = nullptr;
  collider.physics_ = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& collider, bool triggerChanged) {
  Impl& im = *impl_;
  ColliderEntry& e = *collider.entry_;
  im.watches[e.index].dirty = true;
  if (!triggerChanged) return;
  e.isTrigger = collider.isTrigger_;
  im.Attach(e, e.body);
  if (e.body != nullptr && e.body->compoundDirty) im.RebuildCompound(*e.body);
}

void PhysicsWorld::AddBody(Body& physicsBody) {
  Impl& im = *impl_;
  if (physicsBody.entry_ != nullptr) return;
  SceneNode* node = physicsBody.Node();
  if (im.bodyNodes.count(node) != 0) {
    Log::Warning("A second Body on '" + Log::PathOf(node) + "' is ignored: a node moves with one body");
    return;
  }
  auto owned = std::make_unique<BodyEntry>();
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
  im.bodyNodes[node] = &b;
  physicsBody.entry_ = &b;
  physicsBody.physics_ = this;
  // The enabled colliders below now move with this body (unless a nearer body holds them).
  for (Collider* c : node->GetComponentsInChildren<Collider>()) {
    if (c->entry_ != nullptr && c->physics_ == this) im.Attach(*c->entry_, im.FindBody(c->Node()));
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
  im.bodyNodes.erase(b->node);
  // The compound lets go of the colliders' shapes; then each collider finds its new place.
  while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
  for (ColliderEntry* c : b->children) c->inCompound = false;
  b->children.clear();
  std::vector<ColliderEntry*> attached = std::move(b->attached);
  b->attached.clear();
  for (ColliderEntry* c : attached) c->body = nullptr;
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

}  // namespace Engine
