#pragma once
// Collider: the base of the box, sphere and capsule colliders. A collider takes part in physics
// while it is active and enabled; its layer is its node's layer, and its centre and dimensions
// are in node space, following the node's world position, rotation and lossy scale.
//
// A solid collider under a Body (on the body's node or below it) moves with that body; one
// with no Body is static (it can still be moved by moving its node). A trigger collider
// reports other colliders entering, staying in and leaving it to every component of both nodes
// (Component::OnOverlapBegin/Stay/Exit), after the physics step.
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Box3.h"
#include "engine/math/Vec3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RayHit.h"

namespace Engine {

class PhysicsWorld;
class Body;
namespace PhysicsInternal {
struct ColliderEntry;
}

class Collider : public Component {
 public:
  ENGINE_REFLECTED(Collider);
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  // Centre in node space.
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);

  int Layer() const;
  // The physicsBody this collider moves with: the nearest enabled Body on its node or an
  // ancestor. nullptr for a static collider, and while the collider is disabled.
  Body* AttachedBody() const;

  // The collider's geometry in world space, from its node's current transform.
  virtual ColliderShape WorldShape() const = 0;
  // The world axis-aligned box around the collider, as its node stands now.
  Box3 Bounds() const { return WorldShape().Bounds(); }
  // The point of the collider nearest to `point` (the point itself when it is inside).
  Vec3 ClosestPoint(const Vec3& point) const { return WorldShape().ClosestPoint(point); }
  // A ray against this collider alone, whether or not it is enabled.
  std::optional<RayHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY);

  // Creation order: trigger callbacks and query results come in this order, never in an order
  // that depends on memory addresses.
  uint64_t Serial() const { return serial_; }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider();
  // Subclasses call this when a dimension changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  Vec3 center_;
  uint64_t serial_;
  PhysicsWorld* physics_ = nullptr;             // the world it is registered with
  PhysicsInternal::ColliderEntry* entry_ = nullptr;
  uint32_t registration_ = 0;                   // bumped each time it is registered
};

}  // namespace Engine
