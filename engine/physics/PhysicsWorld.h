#pragma once
// PhysicsWorld: the physics of one World, joined to its frame loop as a WorldSystem. Colliders
// and physicsBodies register with it when they are first enabled (it is created then if the World
// has none); a collider stays registered, switched off, while it is disabled or its node inactive,
// and leaves when it is destroyed. Each fixed step, after the components' OnPhysicsStep, it
//   1. brings every collider and kinematic body to its node's transform (only nodes whose
//      transform changed cost anything),
//   2. steps the rigid bodies and moves the nodes of the dynamic ones,
//   3. tests again the trigger pairs with a side that changed since the last step (moved,
//      switched on, another layer, shape or trigger flag) and calls OnOverlapBegin /
//      OnOverlapStay / OnOverlapEnd on the enabled components of both nodes (enter on the first
//      step of an overlap, stay on each step after it, exit on the first step without it). Stays
//      go only to components with an OnOverlapStay of their own.
//
// Trigger callbacks come in the order of the pairs' collider creation order (the lower one
// first, then the other); within a pair the node of the older collider hears first, then the
// other node, each node's components in their order on the node. A pair fires when at least one
// of its colliders is a trigger and the collision matrix lets their layers meet; colliders on
// the same node or the same physicsBody never pair. Overlap is exact for the shapes: touching
// counts.
//
// A collider that is disabled, deactivated or destroyed while it overlaps something leaves
// silently: neither side hears a leave, and callbacks still due in the same step that name it
// are dropped (as are those of a node whose destruction is queued for the frame's end). A
// pooled bullet switched off on a hit is thus returned to its pool once. Enabling it again
// where it overlaps something gives a fresh enter.
//
// Queries bring moved colliders up to date first, so they see nodes as they stand now. The forms
// that fill a list the caller keeps allocate nothing once that list is large enough: use them on
// per-frame paths.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/LayerSet.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RayHit.h"

namespace Engine {

class Collider;
class Body;

// Whether queries see trigger colliders.
enum class TriggerQuery { Include, Ignore };

class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics of `world`, created on first use.
  static PhysicsWorld& Of(World& world);

  // Acceleration of every dynamic body that uses gravity; (0, -9.81, 0) at first.
  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  // The nearest collider the ray enters within maxDistance, on the layers of `mask`. A ray that
  // starts inside a collider does not hit that collider.
  std::optional<RayHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY,
                                    LayerSet mask = LayerSet::All(), TriggerQuery triggers = TriggerQuery::Include);
  // Every collider the ray enters, nearest first (equal distances in creation order), into
  // `hits` (emptied first).
  void RaycastEveryHit(const Vec3& origin, const Vec3& direction, std::vector<RayHit>& hits,
                       float maxDistance = INFINITY, LayerSet mask = LayerSet::All(),
                       TriggerQuery triggers = TriggerQuery::Include);
  std::vector<RayHit> RaycastEveryHit(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY,
                                      LayerSet mask = LayerSet::All(), TriggerQuery triggers = TriggerQuery::Include);
  // Every collider that touches or lies within the sphere, in creation order, into `found`
  // (emptied first).
  void SphereOverlap(const Vec3& center, float radius, std::vector<Collider*>& found, LayerSet mask = LayerSet::All(),
                     TriggerQuery triggers = TriggerQuery::Include);
  std::vector<Collider*> SphereOverlap(const Vec3& center, float radius, LayerSet mask = LayerSet::All(),
                                       TriggerQuery triggers = TriggerQuery::Include);

  // Brings every collider and body to its node's current transform. The step and the queries do
  // this themselves.
  void SyncTransforms();

  // Counts of the enabled colliders and physicsBodies, and of trigger pairs now overlapping.
  int ColliderCount() const;
  int BodyCount() const;
  int TriggerPairCount() const;

  void OnFixedStep(float dt) override;

 private:
  friend class Collider;
  friend class Body;

  // On a collider's enabling: registers it, or switches it on again.
  void AddCollider(Collider& collider);
  // On its disabling: out of every pair, query and body, but still registered.
  void SwitchOffCollider(Collider& collider);
  // On its destruction.
  void RemoveCollider(Collider& collider);
  // A trigger flag change reshapes what the collider belongs to; other changes wait for the sync.
  void ColliderChanged(Collider& collider, bool triggerChanged);
  void AddBody(Body& body);
  void RemoveBody(Body& body);
  void BodyChanged(Body& body);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
