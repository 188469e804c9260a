/*
 * Looks up the current world's physics and throws when no world is current.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Errors.h"

namespace Engine {

PhysicsWorld& Physics::Current() {
  World* world = World::Current();
  if (world == nullptr) throw InvalidOperationError("There is no world");
  return PhysicsWorld::Of(*world);
}

}  // namespace Engine
