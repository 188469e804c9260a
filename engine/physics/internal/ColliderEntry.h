#pragma once
// The physics world's record of one collider, from its first enabling to its destruction (it is
// kept, switched off, while the collider is disabled). Only the physics module's sources include
// this (it brings in Bullet); game code sees Collider.
#include <cstdint>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/math/Box3.h"
#include "engine/physics/ColliderShape.h"

namespace Engine {
class Collider;
class SceneNode;
}  // namespace Engine

namespace Engine::PhysicsInternal {

struct BodyEntry;

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int {
  KIND_STATIC = 1,  // a solid collider with no physicsBody
  KIND_BODY = 2,    // a physicsBody; its solid colliders are the children of its compound shape
};

struct ColliderEntry {
  Collider* collider = nullptr;  // valid while registered
  bool on = true;                // enabled and active; an off entry is in no pair, query or body
  SceneNode* node = nullptr;
  uint64_t serial = 0;           // the collider's creation order
  int layer = 0;                 // the node's layer as of the last sync
  bool isTrigger = false;
  ColliderShape shape;           // world geometry as of the last sync
  std::unique_ptr<btCollisionShape> btShape;

  // A trigger is a leaf of its layer's trigger tree. Its box there is its bounds stretched along
  // its last motion, so that a flying bullet touches the tree only every few dozen steps. A
  // trigger switched off keeps its leaf (the pair tests and queries pass over it) so that
  // switching it on again costs no allocation.
  btDbvtNode* leaf = nullptr;
  Box3 leafBox;
  // Within it, a shorter box along its motion: the box its pair records are kept by (see
  // TriggerPair). It looks for them again each time it leaves this one, every few steps.
  Box3 pairBox;

  // A static solid collider is its own Bullet object, in Bullet's world while it is on.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;

  BodyEntry* body = nullptr;     // the physicsBody it moves with, if any
  bool inCompound = false;       // a child of body's compound shape (solid colliders only)

  size_t index = 0;              // position in the world's collider list (and its watch list)
  uint32_t changedRound = 0;     // the trigger evaluation it last changed for (moved, switched on...)
  uint32_t requeryRound = 0;     // the last one for which it looks for its pair records afresh
  uint32_t listedRound = 0;      // the last one whose list of changed entries has it
  int firstPair = -1;            // its trigger pair records: a list through them
  int pairCount = 0;             // and their number
  int openPairs = 0;             // those of them that need a test when it moves (TriggerPair::inside)
};

}  // namespace Engine::PhysicsInternal
