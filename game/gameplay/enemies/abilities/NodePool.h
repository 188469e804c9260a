#pragma once
// NodePool: instances of one template made ahead, switched off, and shown again instead of being
// made and destroyed in the middle of a fight (a strike, its bomb, its circle, its hit effect).
//
// Take places an instance as a new one would be placed: its root at the template's own local
// transform (or at the given world position and rotation, set before it is switched on, as
// Instantiate does), last among its parent's children, switched on. Its user puts it away with
// PutAwayLater where it would have destroyed it: it is switched off (World::DeactivateLater) when
// a destroyed one would have gone, so it leaves the frame's lists at that point, and it is free
// again once it is off and that time has come (an instance switched off earlier by something
// else is not handed out while its putting away is still to come). Instances
// destroyed meanwhile (a level's bullets cleared) are dropped; once none is free, Take makes a
// new one and keeps it.
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Engine {
class World;
}

namespace Corvane::Gameplay::Enemies {

class NodePool {
 public:
  // `source` must outlive the pool (templates live in the asset cache); `parent` null: the
  // instances are roots of the scene.
  void Setup(const Engine::Template* source, Engine::SceneNode* parent);
  bool IsSetup() const { return source_ != nullptr; }
  const Engine::Template* Source() const { return source_; }
  // Where the instances are made: null for the scene's top (or a parent that has gone).
  Engine::SceneNode* Parent() const;

  // Makes switched-off instances until `count` of them exist.
  void Fill(Engine::World& world, int count);
  // A free instance (or a new one), placed and switched on; `position` null keeps the template's
  // own position and rotation.
  Engine::SceneNode* Take(Engine::World& world, const Engine::Vec3* position = nullptr,
                          const Engine::Quat* rotation = nullptr);
  // Switches `node` (one of the pool's) off at the end of the frame, or the first one after
  // `delay` seconds, where World::Destroy would have destroyed it.
  // False (and nothing done) for a node that is not the pool's.
  bool PutAwayLater(Engine::World& world, Engine::SceneNode* node, float delay = 0.0f);
  // Destroys the instances that are off; the ones in use are left to their users.
  void DestroyFree(Engine::World& world);
  // Destroys every instance, one still to be put away when that is due.
  void DestroyAll(Engine::World& world);

  int Count() const;      // instances still in the scene
  int FreeCount() const;  // of which switched off
  // The instance `index` (0 up to Count), for tests.
  Engine::SceneNode* Instance(int index) const;

 private:
  Engine::SceneNode* Make(Engine::World& world);

  const Engine::Template* source_ = nullptr;
  Engine::Ref<Engine::SceneNode> parent_;
  bool hasParent_ = false;
  struct Slot {
    Engine::Ref<Engine::SceneNode> node;
    double busyUntil = 0.0;  // game time its putting away is due
  };
  bool IsFree(const Slot& slot, double now) const;
  std::vector<Slot> slots_;
  // The root's local transform as the template makes it.
  Engine::Vec3 restPosition_;
  Engine::Quat restRotation_ = Engine::Quat::Identity();
  Engine::Vec3 restScale_ = Engine::Vec3::One();
  bool hasRest_ = false;
};

}  // namespace Corvane::Gameplay::Enemies
