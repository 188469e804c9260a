#pragma once
// World: one scene tree, its clock and its frame loop. A frame runs:
//   input (systems) -> starts -> fixed steps (components, then systems: physics and triggers)
//   -> frame updates -> routines and delays -> tweens (systems) -> after-frame updates
//   -> render (systems) -> end-of-frame destruction.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneNode.h"

namespace Engine {

struct TimeState {
  double gameTime = 0.0;       // sum of scaled frame times
  double unscaledTime = 0.0;   // sum of real frame times
  double fixedTime = 0.0;      // game time of the current fixed step
  float deltaTime = 0.0f;      // this frame's scaled duration
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is counted as this long
  uint64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

// A module that takes part in the frame loop (physics, tweens, input, rendering).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnFrameBegin() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnAfterRoutines() {}
  virtual void OnRender() {}
  virtual void OnFrameEnd() {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the static helpers (Time, Instantiate, Destroy) act on: of the live worlds, the one
  // made or made current last; none when no world is left.
  static World* Current();
  void MakeCurrent();

  // --- tree ---
  SceneNode* CreateNode(std::string name, SceneNode* parent = nullptr);
  const std::vector<SceneNode*>& Roots() const { return roots_.Nodes(); }
  // A node by path from the roots ("Game/ChunkRoot"); nullptr when there is none.
  SceneNode* Find(std::string_view path) const;

  // Destruction takes effect at the end of the frame, or at the first frame end after `delay`
  // seconds of game time: disabled hooks, destroyed hooks, then the node is gone.
  void Destroy(SceneNode* node, float delay = 0.0f);
  void Destroy(Component* component, float delay = 0.0f);
  // Switches `node` off (SetActive(false)) where Destroy would have destroyed it: at the end of
  // the frame or the first frame end after `delay`, in turn with the frame's destructions. A
  // pooled object put away this way leaves the frame's lists (renderers, particle systems, hooks)
  // at the very point, and in the very order, a destroyed one would have.
  void DeactivateLater(SceneNode* node, float delay = 0.0f);
  // At once, for teardown and for discarding a half-built tree.
  void DestroyNow(SceneNode* node);
  void DestroyNow(Component* component);

  // --- frame loop ---
  void Step(float frameSeconds);
  const TimeState& GetTime() const { return time_; }
  TimeState& MutableTime() { return time_; }
  RoutineScheduler& Routines() { return *routines_; }

  template <class S, class... A>
  S* AddSystem(A&&... args) {
    auto system = std::make_unique<S>(std::forward<A>(args)...);
    S* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  template <class S>
  S* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // While a build scope is open, added components wait; when the outermost scope commits, all
  // of them are created, then the active ones enabled. A scope left without Commit drops those
  // added since it opened, nested scopes' included, even inside an outer scope that commits
  // (the builder then destroys its half-built nodes).
  class BuildScope {
   public:
    explicit BuildScope(World& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    void Commit();

   private:
    World& world_;
    size_t pendingMark_;  // how many components were waiting when this scope opened
    bool done_ = false;
  };

  // Calls a component hook, logging an exception with the node's path instead of letting it out.
  template <class F>
  void SafeCall(Component* component, const char* hook, F&& f);

  // For tests and benchmarks: components taking frame updates, and those taking a hook.
  int UpdatingCount() const { return HookCount(Component::Hook::Update); }
  int HookCount(Component::Hook hook) const {
    const HookList& list = hookLists_[static_cast<int>(hook)];
    return static_cast<int>(list.items.size()) - list.holes;
  }

 private:
  friend class SceneNode;
  friend class Component;

  void OnComponentAttached(Component* c);
  void RunCreate(Component* c);
  void RefreshComponentState(Component* c);
  void StopRoutinesOf(SceneNode* node);
  void RunPendingStarts();
  void ProcessDestroyQueue();
  void DestroyNodeNow(SceneNode* node);
  void DestroyComponentNow(Component* c);
  void MarkDestroyed(SceneNode* node);
  void RunDestroyHooks(SceneNode* node);
  // One hook's calls for this step: the components in its list when the walk begins.
  template <Component::Hook H, class F>
  void RunHook(const char* name, F&& call);
  void CompactHookLists();
  void LogHookError(Component* c, const char* hook, const char* what);

  ChildList roots_;  // owned
  TimeState time_;
  double fixedAccumulator_ = 0.0;
  std::unique_ptr<RoutineScheduler> routines_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;

  // Per hook, the active and enabled components that use it, in enabling order. A component
  // switched off leaves an empty slot; the gaps are closed at a frame's end once they are a
  // quarter of the list, so switching pooled objects on and off is constant time.
  struct HookList {
    std::vector<Component*> items;
    int holes = 0;
  };
  HookList hookLists_[Component::HOOK_COUNT];
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startBatch_;  // RunPendingStarts' working list

  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingCreate_;

  struct DestroyRequest {
    Ref<SceneNode> node;
    Ref<Component> component;
    double atTime;
    bool deactivateOnly = false;
  };
  std::vector<DestroyRequest> destroyQueue_;
  std::vector<DestroyRequest> destroyDue_;  // ProcessDestroyQueue's working list
  bool tearingDown_ = false;
};

template <class F>
void World::SafeCall(Component* component, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHookError(component, hook, e.what());
  } catch (...) {
    LogHookError(component, hook, "unknown error");
  }
}

// Static access to the current world's clock, for component code.
class Time {
 public:
  // Scaled duration of this frame; inside a fixed step, the fixed step.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  // Game time in seconds; inside a fixed step, the time of that step.
  static double GameTime();
  static double UnscaledTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static uint64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace Engine
