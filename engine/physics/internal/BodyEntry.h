#pragma once
// The physics world's record of one enabled physicsBody (see ColliderEntry.h).
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace Engine {
class Body;
class SceneNode;
}  // namespace Engine

namespace Engine::PhysicsInternal {

struct ColliderEntry;

struct BodyEntry {
  Body* physicsBody = nullptr;  // valid while registered
  SceneNode* node = nullptr;
  uint64_t syncedVersion = 0;      // the node's transform version the body was last placed at

  // Bullet's body sits at the centre of mass with its principal axes; `principal` is that frame
  // in node space, so node pose * principal = body pose.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  btTransform principal = btTransform::getIdentity();
  btVector3 unitInertia{0, 0, 0};  // principal inertia of the shapes at a mass of 1
  bool inWorld = false;
  int filterGroup = 0;             // layers of its solid colliders
  int filterMask = 0;              // layers those colliders meet

  std::vector<ColliderEntry*> attached;  // every collider attached to it, triggers included
  std::vector<ColliderEntry*> children;  // its compound's children, by child index
  bool compoundDirty = true;
  bool childPosesDirty = false;

  size_t index = 0;  // position in the world's body list
};

}  // namespace Engine::PhysicsInternal
