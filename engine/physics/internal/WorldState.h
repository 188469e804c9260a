#pragma once
// What a PhysicsWorld holds, shared by the sources that work on it, one per concept:
//   PhysicsWorld.cpp      the step, the sync that brings everything to its node, the public calls
//   ColliderRegistry.cpp  colliders' entries: shapes, the body each moves with, switching on and off
//   BroadPhase.cpp        where colliders sit for tests and queries: Bullet's world, the trigger trees
//   PhysicsBodies.cpp     rigid bodies: mass, compound shapes, writing the simulation back to nodes
//   TriggerPairs.cpp      the overlapping pairs kept from step to step, and their callbacks
//   PhysicsQueries.cpp    raycasts and overlaps
// Only the physics module's sources include this (it brings in Bullet).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Box3.h"
#include "engine/math/LayerSet.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyEntry.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ColliderEntry.h"

namespace Engine::PhysicsInternal {

inline btTransform NodeTransform(const SceneNode& node) { return MakeTransform(node.Position(), node.Rotation()); }
inline int LayerBit(int layer) { return static_cast<int>(LayerSet::Of(layer).bits); }
inline int MaskOf(int layer) { return static_cast<int>(PhysicsLayers::CollisionMask(layer).bits); }
inline ColliderEntry* ColliderOf(const btCollisionObject* o) { return static_cast<ColliderEntry*>(o->getUserPointer()); }
inline BodyEntry* BodyOf(const btCollisionObject* o) { return static_cast<BodyEntry*>(o->getUserPointer()); }
inline btDbvtVolume VolumeOf(const Box3& box) { return btDbvtVolume::FromMM(ToBt(box.Min()), ToBt(box.Max())); }
inline bool IsDynamicBody(const btCollisionObject* o) {
  return o->getUserIndex() == KIND_BODY && !o->isStaticOrKinematicObject();
}

// Bullet's broadphase holds static colliders and bodies; a pair of them needs a dynamic body on
// one side, and layers the collision matrix lets meet.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Gathers what a query's box or ray passes in Bullet's broadphase (solid colliders and bodies)
// and in the trigger trees. Its lists are kept between queries.
struct Candidates final : btBroadphaseRayCallback, btDbvt::ICollide {
  std::vector<const btCollisionObject*> objects;
  std::vector<ColliderEntry*> triggers;

  void SetRay(const btVector3& from, const btVector3& to);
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
  bool on;           // switched on: an off collider is not synced
  bool hearsStay;    // its node had a component with a stay hook at the last sync
};

// Two colliders that may pair (at least one a trigger, layers that meet, not of one node or
// body) whose boxes touch: a trigger's box in its tree, a solid's its box in Bullet's world or
// its own bounds. `a` is the older one. The record is kept while the boxes touch, so that a
// collider that moves within its box tests only the records it has; `overlapping` says whether
// the two shapes overlap, from the step they began to the step they stop. Each record is in two
// lists, one per collider (links [0] for a's, [1] for b's).
struct TriggerPair {
  ColliderEntry* a = nullptr;  // nullptr while the record is free
  ColliderEntry* b = nullptr;
  uint32_t bornRound = 0;      // the evaluation that found the shapes overlapping first
  uint32_t testedRound = 0;    // the last evaluation that tested it
  uint32_t stayRound = 0;      // the last evaluation that raised its stay
  uint32_t query = 0;          // the last box query of a side that found it
  bool overlapping = false;
  // The side (0 a, 1 b) whose box lies wholly within the other's shape, -1 if neither: while that
  // side moves within its box and the other does not change, the two overlap without a test.
  int8_t inside = -1;
  int next[2] = {-1, -1};
  int prev[2] = {-1, -1};
};

enum class TriggerPhase { Enter, Stay, Exit };

struct TriggerEvent {
  uint64_t first;   // the pair's serials, for the callbacks' order
  uint64_t second;
  TriggerPhase phase;
  Ref<Collider> a;
  Ref<Collider> b;
  uint32_t registrationA;
  uint32_t registrationB;
};

}  // namespace Engine::PhysicsInternal

namespace Engine {

struct PhysicsWorld::Impl {
  using ColliderEntry = PhysicsInternal::ColliderEntry;
  using BodyEntry = PhysicsInternal::BodyEntry;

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
  PhysicsInternal::PairFilter filter;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  uint64_t layersVersion = 0;

  // Triggers are kept out of it, in one tree per layer: the two sides' bullets then never look at
  // each other, and the trigger tests walk only the pairs of layers the collision matrix joins.
  std::array<btDbvt, Layers::COUNT> triggerTrees;
  std::array<int, Layers::COUNT> triggerCounts{};
  uint32_t triggerLayers = 0;  // the layers with at least one trigger

  // Every collider registered, switched on or off; a collider stays registered until it is
  // destroyed, so that a pooled bolt switched on again pays for no entry, shape or tree leaf.
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<PhysicsInternal::Watch> watches;  // one per collider, at the same index
  int collidersOn = 0;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::unordered_map<const SceneNode*, BodyEntry*> bodyNodes;
  // Entries and map nodes of colliders and bodies that went, kept (with a stock made ahead) for
  // the next ones: an enemy switched on for the first time mid-fight takes them from here.
  std::vector<std::unique_ptr<ColliderEntry>> spareColliders;
  std::vector<std::unique_ptr<BodyEntry>> spareBodies;
  std::vector<std::unordered_map<const SceneNode*, BodyEntry*>::node_type> spareBodyNodes;
  std::vector<Collider*> bodyColliders;       // AddBody's scratch list
  std::vector<ColliderEntry*> bodyDetached;   // RemoveBody's
  int dynamicBodies = 0;
  // The dynamic bodies the simulation moved this step, outer ones first (WriteBack).
  struct MovedBody {
    int depth;       // of the body's node in the tree
    uint32_t order;  // in the body list, for bodies at one depth
    BodyEntry* body;
  };
  std::vector<MovedBody> moved;
  std::vector<btScalar> compoundMasses;  // RebuildCompound's scratch list, kept between calls

  // Trigger pairs. An entry changed for the next evaluation (moved, switched on, another layer
  // or shape or body) carries its number and is in `changed`; only records with such a side are
  // tested again. One whose box changed (or that is not a trigger moving within its tree box)
  // looks for its records afresh first.
  std::vector<PhysicsInternal::TriggerPair> pairs;  // records, some free
  int freePair = -1;                                // the first free record, chained through next[0]
  int pairCount = 0;                                // records whose shapes overlap
  uint32_t round = 1;         // the evaluation due next
  int changedCount = 0;       // entries changed for it
  bool everyPairDue = false;  // the collision matrix changed: every pair is tested again
  std::vector<ColliderEntry*> changed;  // those entries (nullptr for one destroyed since)
  uint32_t queryCount = 0;              // box queries made, for the records they find
  std::vector<ColliderEntry*> partners;  // what one box query found
  std::vector<uint32_t> stayHearers;     // colliders whose node hears stays, as of the last sync
  std::vector<uint32_t> due;             // the sync's colliders to bring to their nodes
  std::vector<PhysicsInternal::TriggerEvent> events;
  std::vector<Ref<Component>> receivers;

  // Queries' scratch lists, kept between calls.
  PhysicsInternal::Candidates candidates;
  btNodeStack nodeStack;
  std::vector<std::pair<uint64_t, RayHit>> rayHits;  // with the collider's serial
  std::vector<ColliderEntry*> inside;

  // colliders (ColliderRegistry.cpp)
  std::unique_ptr<ColliderEntry> TakeColliderEntry();
  std::unique_ptr<BodyEntry> TakeBodyEntry();
  void NoteBodyNode(const SceneNode* node, BodyEntry* body);
  void ForgetBodyNode(const SceneNode* node);
  ColliderEntry& Register(Collider& collider);
  void Unregister(ColliderEntry& e);
  void SwitchOn(ColliderEntry& e);
  void SwitchOff(ColliderEntry& e);
  void BuildShape(ColliderEntry& e);
  void Reshape(ColliderEntry& e);
  void PlaceAlone(ColliderEntry& e);
  void Attach(ColliderEntry& e, BodyEntry* body);
  void Detach(ColliderEntry& e);
  void LeaveCompound(ColliderEntry& e);
  BodyEntry* FindBody(const SceneNode* node) const;
  void UpdateCollider(ColliderEntry& e, uint64_t version);
  void ChangeLayer(ColliderEntry& e);
  // Changed for the next evaluation, its records looked for afresh.
  void MarkChanged(ColliderEntry& e) {
    MarkMoved(e);
    e.requeryRound = round;
    ListChanged(e);
  }
  // Changed, but still within its box: only its records are tested again, and only those that
  // need a test (ListChanged) when it moves.
  void MarkMoved(ColliderEntry& e) {
    if (e.changedRound == round) return;
    e.changedRound = round;
    ++changedCount;
  }
  void ListChanged(ColliderEntry& e) {
    if (e.listedRound == round) return;
    e.listedRound = round;
    changed.push_back(&e);
  }

  // broad phase (BroadPhase.cpp)
  void AddObject(ColliderEntry& e);
  void RemoveObject(ColliderEntry& e);
  void PlaceObject(ColliderEntry& e);
  void InsertTrigger(ColliderEntry& e);
  void RemoveTrigger(ColliderEntry& e);
  void MoveTrigger(ColliderEntry& e, const Vec3& previousCenter);
  void WakeAround(const Box3& box);
  void RefreshFilters();

  // bodies (PhysicsBodies.cpp)
  void ApplySettings(BodyEntry& b);
  void UpdateMass(BodyEntry& b);
  void RebuildCompound(BodyEntry& b);
  void UpdateChildPoses(BodyEntry& b);
  void UpdateFilter(BodyEntry& b, bool force);
  void AddToWorld(BodyEntry& b);
  void RemoveFromWorld(BodyEntry& b);
  void MoveBodyToNode(BodyEntry& b, uint64_t version);
  bool WriteBack();

  // the step (PhysicsWorld.cpp); the step's own sync also notes which colliders' nodes hear stays
  void Sync(bool forStep = false);

  // triggers (TriggerPairs.cpp)
  void FindTriggerPairs();
  void Requery(ColliderEntry& e);
  void TestPair(int index);
  void UpdatePairs();
  int FindPair(ColliderEntry& a, ColliderEntry& b) const;
  int AddPair(ColliderEntry& a, ColliderEntry& b);
  void FreePair(int index);
  void SetInside(PhysicsInternal::TriggerPair& p, int8_t inside);
  void DropPairs(ColliderEntry& e);
  void Emit(PhysicsInternal::TriggerPhase phase, ColliderEntry& a, ColliderEntry& b);
  void Deliver();
  bool Live(const PhysicsInternal::TriggerEvent& ev) const;
  bool Notify(SceneNode& node, const PhysicsInternal::TriggerEvent& ev, Collider* other);

  // queries (PhysicsQueries.cpp)
  bool Accepts(const ColliderEntry& e, LayerSet mask, TriggerQuery triggers) const {
    return e.on && mask.Contains(e.layer) && !(triggers == TriggerQuery::Ignore && e.isTrigger);
  }
  // The trigger layers a query looks at.
  uint32_t QueriedTriggerLayers(LayerSet mask, TriggerQuery triggers) const {
    return triggers == TriggerQuery::Ignore ? 0u : (mask.bits & triggerLayers);
  }
  // Calls f on every collider among the candidates gathered.
  template <class F>
  void ForEachCandidate(F&& f) {
    for (const btCollisionObject* o : candidates.objects) {
      if (o->getUserIndex() == PhysicsInternal::KIND_BODY) {
        for (ColliderEntry* c : PhysicsInternal::BodyOf(o)->children) f(*c);
      } else {
        f(*PhysicsInternal::ColliderOf(o));
      }
    }
    for (ColliderEntry* t : candidates.triggers) f(*t);
  }
  // The hits of a ray into rayHits, nearest first (or only the nearest).
  void Cast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerSet mask, TriggerQuery triggers,
            bool nearestOnly);
  void Overlap(const Vec3& center, float radius, LayerSet mask, TriggerQuery triggers, std::vector<Collider*>& out);
};

}  // namespace Engine
