#pragma once
// Physics: the queries and settings of the current world's physics (World::Current()), for game
// code that has no world at hand. Each call is the PhysicsWorld call of the same name.
#include <cmath>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Physics {
 public:
  // The current world's physics, created on first use. InvalidOperationError without a world.
  static PhysicsWorld& Current();

  static Vec3 Gravity() { return Current().Gravity(); }
  static void SetGravity(const Vec3& gravity) { Current().SetGravity(gravity); }

  static std::optional<RayHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY,
                                           LayerSet mask = LayerSet::All(),
                                           TriggerQuery triggers = TriggerQuery::Include) {
    return Current().Raycast(origin, direction, maxDistance, mask, triggers);
  }
  static std::vector<RayHit> RaycastEveryHit(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY,
                                            LayerSet mask = LayerSet::All(),
                                            TriggerQuery triggers = TriggerQuery::Include) {
    return Current().RaycastEveryHit(origin, direction, maxDistance, mask, triggers);
  }
  static void RaycastEveryHit(const Vec3& origin, const Vec3& direction, std::vector<RayHit>& hits,
                              float maxDistance = INFINITY, LayerSet mask = LayerSet::All(),
                              TriggerQuery triggers = TriggerQuery::Include) {
    Current().RaycastEveryHit(origin, direction, hits, maxDistance, mask, triggers);
  }
  static void SphereOverlap(const Vec3& center, float radius, std::vector<Collider*>& found,
                            LayerSet mask = LayerSet::All(), TriggerQuery triggers = TriggerQuery::Include) {
    Current().SphereOverlap(center, radius, found, mask, triggers);
  }
  static std::vector<Collider*> SphereOverlap(const Vec3& center, float radius, LayerSet mask = LayerSet::All(),
                                              TriggerQuery triggers = TriggerQuery::Include) {
    return Current().SphereOverlap(center, radius, mask, triggers);
  }
};

}  // namespace Engine
