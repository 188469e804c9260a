#pragma once
// Component: the base of everything attached to a scene node. The engine calls its hooks in a
// fixed order:
//   OnCreate      once, when added or instantiated (a whole instantiated tree is created
//                 before any of it is enabled)
//   OnEnable      whenever it becomes active and enabled
//   OnStart       once, before its first frame update
//   OnPhysicsStep each fixed step (0.02 s of game time by default)
//   OnUpdate      each frame
//   OnAfterUpdate  each frame, after routines and tweens
//   OnDisable     whenever it stops being active and enabled (also before destruction)
//   OnDestroy     once, when destroyed
// Trigger hooks come from the physics step. An exception thrown by a hook is logged with the
// node's path and the loop goes on.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class SceneNode;
class World;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneNode* Node() const { return node_; }
  World* GetWorld() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return activeAndEnabled_; }
  // True from the moment Destroy has taken effect on it until it is gone.
  bool IsDestroyed() const { return destroyed_; }

  // Helpers over the node (defined in SceneNode.h).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Routines owned by this component; they end with its deactivation or destruction.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle hooks (see above).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnUpdate() {}
  virtual void OnAfterUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnOverlapBegin(Collider* /*other*/) {}
  virtual void OnOverlapStay(Collider* /*other*/) {}
  virtual void OnOverlapEnd(Collider* /*other*/) {}
  // Content validation: called under --validate and after loading a template, to check and
  // fill references.
  virtual void OnCheckContent() {}

  // Whether this kind of component has an OnOverlapStay of its own. A physics step has a stay
  // for every overlapping pair, and handing them to the many components without one was most
  // of its cost, so those are skipped. Known for components made by Make (AddComponent and the
  // content loader use it); true for any made otherwise.
  bool HearsTriggerStay() const { return hearsOverlapStay_; }
  template <class T, class... A>
  static std::unique_ptr<T> Make(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    static_cast<Component*>(component.get())->hearsOverlapStay_ =
        !std::is_same_v<decltype(&T::OnOverlapStay), void (Component::*)(Collider*)>;
    return component;
  }

 private:
  friend class SceneNode;
  friend class World;
  friend class RoutineScheduler;

  SceneNode* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool activeAndEnabled_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  bool hearsOverlapStay_ = true;
  int updateSlot_ = -1;
  int routineCount_ = 0;
};

}  // namespace Engine
