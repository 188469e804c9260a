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
#include <cstdint>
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

// What some engine classes are, stored on each component when it is made, so the lookups that
// run every frame (the interface's canvases, rectangles, visuals and groups) are a flag test
// instead of a dynamic_cast. A class with a kind says so with ENGINE_COMPONENT_KIND in its body
// and calls MarkKind in its constructor; Component::As<T> and the node's GetComponent<T> then use
// the flag. A class derived from one with a kind, without a kind of its own, is looked up by
// dynamic_cast as before.
enum class ComponentKind : uint32_t {
  Canvas = 1u << 0,
  UiRect = 1u << 1,
  UiVisual = 1u << 2,
  Text = 1u << 3,
  Image = 1u << 4,
  UiGroup = 1u << 5,
  // This bit and the ones above it are the game's, for its own classes.
  FirstGameKind = 1u << 16,
};

#define ENGINE_COMPONENT_KIND(T, kind)   \
  using KindClass = T;                   \
  static constexpr ::Engine::ComponentKind KIND = kind

template <class T>
concept HasComponentKind = requires {
  typename T::KindClass;
  requires std::is_same_v<typename T::KindClass, std::remove_const_t<T>>;
};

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

  bool HasKind(ComponentKind kind) const { return (kinds_ & static_cast<uint32_t>(kind)) != 0; }
  // `c` as a T, or nullptr: by its stored kind when T has one, else by dynamic_cast.
  template <class T>
  static T* As(Component* c) {
    if constexpr (HasComponentKind<T>)
      return c != nullptr && c->HasKind(T::KIND) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }
  template <class T>
  static const T* As(const Component* c) {
    return As<const T>(const_cast<Component*>(c));
  }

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

 protected:
  void MarkKind(ComponentKind kind) { kinds_ |= static_cast<uint32_t>(kind); }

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
  uint32_t kinds_ = 0;
};

}  // namespace Engine
