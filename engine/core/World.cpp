#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

namespace {
constexpr int MAX_FIXED_STEPS_PER_FRAME = 16;

// Every live world, the current one last: a world joins at the end when it is made or made
// current and leaves when it is destroyed, so the current world is always a live one (or none).
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}

void MoveToEnd(World* w) {
  auto& worlds = LiveWorlds();
  worlds.erase(std::remove(worlds.begin(), worlds.end(), w), worlds.end());
  worlds.push_back(w);
}
}  // namespace

World::World() : routines_(std::make_unique<RoutineScheduler>(*this)) {
  // Room from the start for what a busy level has going at once, so that switching objects on
  // and off, starting and destroying them mid-fight does not grow these lists.
  for (HookList& list : hookLists_) list.items.reserve(1024);
  for (auto* list : {&pendingStart_, &startBatch_, &pendingCreate_}) list->reserve(256);
  destroyQueue_.reserve(256);
  destroyDue_.reserve(256);
  MoveToEnd(this);
}

World::~World() {
  tearingDown_ = true;
  routines_->StopAll();
  while (!roots_.Empty()) DestroyNow(roots_.Back());
  routines_->StopAll();
  systems_.clear();
  routines_.reset();
  auto& worlds = LiveWorlds();
  worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

World* World::Current() { return LiveWorlds().empty() ? nullptr : LiveWorlds().back(); }
void World::MakeCurrent() { MoveToEnd(this); }

SceneNode* World::CreateNode(std::string name, SceneNode* parent) {
  if (parent != nullptr && parent->world_ != this) throw InvalidOperationError("The parent belongs to another world");
  auto* node = new SceneNode(this, std::move(name));
  node->parent_ = parent;
  (parent ? parent->children_ : roots_).Add(node);
  node->activeInTree_ = parent == nullptr || parent->activeInTree_;
  return node;
}

SceneNode* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (SceneNode* root : roots_.Nodes()) {
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (SceneNode* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// --- lifecycle -------------------------------------------------------------------------------

void World::LogHookError(Component* c, const char* hook, const char* what) {
  std::string where = c != nullptr ? c->TypeName() + "." + hook + " on '" + Log::PathOf(c->Node()) + "'" : hook;
  Log::Error("Exception in " + where + ": " + what);
}

void World::OnComponentAttached(Component* c) {
  if (buildDepth_ > 0) {
    // Held as a Ref, so a component destroyed before the commit reads as null there and is
    // skipped.
    pendingCreate_.emplace_back(c);
    return;
  }
  RunCreate(c);
  RefreshComponentState(c);
}

void World::RunCreate(Component* c) {
  if (c->created_ || c->destroyed_) return;
  // Set before the hook runs, so a nested call cannot create the component twice.
  c->created_ = true;
  SafeCall(c, "OnCreate", [c] { c->OnCreate(); });
}

void World::RefreshComponentState(Component* c) {
  bool should = c->created_ && !c->destroyed_ && c->enabled_ && c->node_->activeInTree_;
  if (should == c->activeAndEnabled_) return;
  c->activeAndEnabled_ = should;
  if (should) {
    for (int h = 0; h < Component::HOOK_COUNT; ++h) {
      if (!c->UsesHook(static_cast<Component::Hook>(h))) continue;
      HookList& list = hookLists_[h];
      c->hookSlots_[h] = static_cast<int>(list.items.size());
      list.items.push_back(c);
    }
    if (!c->started_) pendingStart_.emplace_back(c);
    SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
  } else {
    for (int h = 0; h < Component::HOOK_COUNT; ++h) {
      int& slot = c->hookSlots_[h];
      if (slot < 0) continue;
      HookList& list = hookLists_[h];
      list.items[static_cast<size_t>(slot)] = nullptr;
      ++list.holes;
      slot = -1;
    }
    SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
  }
}

void World::StopRoutinesOf(SceneNode* node) {
  for (auto& c : node->components_) routines_->StopAllOf(c.get());
}

World::BuildScope::BuildScope(World& world) : world_(world), pendingMark_(world.pendingCreate_.size()) {
  ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
  if (done_) return;
  // Left without Commit: the components added in this scope are never created or enabled, even
  // when an outer scope commits later.
  --world_.buildDepth_;
  if (world_.pendingCreate_.size() > pendingMark_)
    world_.pendingCreate_.erase(world_.pendingCreate_.begin() + static_cast<std::ptrdiff_t>(pendingMark_),
                                world_.pendingCreate_.end());
}

void World::BuildScope::Commit() {
  if (done_) return;
  done_ = true;
  // An inner scope only lowers the depth; its components wait for the outermost commit.
  if (--world_.buildDepth_ > 0) return;
  // Taken out first, because a create hook may open a scope of its own and refill pendingCreate_
  // while this batch is being walked.
  auto pending = std::move(world_.pendingCreate_);
  world_.pendingCreate_.clear();
  // Two passes, so the whole batch has had OnCreate before the first OnEnable of it runs. Each Ref
  // is read again in the second pass, since a create hook may have destroyed its component.
  for (auto& ref : pending)
    if (Component* c = ref.Get()) world_.RunCreate(c);
  for (auto& ref : pending)
    if (Component* c = ref.Get()) world_.RefreshComponentState(c);
}

void World::RunPendingStarts() {
  // The batch and the waiting list trade storage, so neither is given up: components enabled by
  // an OnStart wait for the next round in the list's own storage.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch = std::move(startBatch_);
    batch.clear();
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (c == nullptr || c->started_ || !c->activeAndEnabled_) continue;
      c->started_ = true;
      SafeCall(c, "OnStart", [c] { c->OnStart(); });
    }
    batch.clear();
    if (batch.capacity() > startBatch_.capacity()) startBatch_ = std::move(batch);
  }
}

// --- frame loop ------------------------------------------------------------------------------

void World::Step(float frameSeconds) {
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = frameSeconds;
  t.unscaledTime += frameSeconds;
  t.deltaTime = std::min(frameSeconds, t.maximumDeltaTime) * t.timeScale;
  t.gameTime += t.deltaTime;

  // Systems are walked by index: one may be added while a phase runs (a camera enabled by a
  // click handler brings the render system) and joins from then on.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();
  RunPendingStarts();

  fixedAccumulator_ += t.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0f) {
    if (steps == MAX_FIXED_STEPS_PER_FRAME) {
      fixedAccumulator_ = 0.0;  // too far behind: drop the backlog rather than spiral
      break;
    }
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    RunHook<Component::Hook::PhysicsStep>("OnPhysicsStep", [](Component* c) { c->OnPhysicsStep(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
    ++steps;
  }

  RunPendingStarts();
  RunHook<Component::Hook::Update>("OnUpdate", [](Component* c) { c->OnUpdate(); });
  routines_->ResumeDue();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnAfterRoutines();
  RunHook<Component::Hook::AfterUpdate>("OnAfterUpdate", [](Component* c) { c->OnAfterUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();
  ProcessDestroyQueue();
  CompactHookLists();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();
}

template <Component::Hook H, class F>
void World::RunHook(const char* name, F&& call) {
  // By index, up to the count at the start: a component switched on meanwhile is appended and
  // waits for the next walk; one switched off or destroyed meanwhile leaves an empty slot.
  // The components (thousands of pooled bolts) lie all over the heap: each is asked for a few
  // calls ahead, and its node a few calls after that, so the walk does not wait on each in turn.
  constexpr size_t AHEAD = 8;
  std::vector<Component*>& items = hookLists_[static_cast<int>(H)].items;
  for (size_t i = 0, n = items.size(); i < n; ++i) {
    if (i + 2 * AHEAD < n) {
      if (const Component* next = items[i + 2 * AHEAD]) {
        __builtin_prefetch(next);
        __builtin_prefetch(reinterpret_cast<const char*>(next) + 64);
      }
    }
    if (i + AHEAD < n) {
      if (const Component* next = items[i + AHEAD]; next != nullptr && next->node_ != nullptr) {
        __builtin_prefetch(next->node_);
        __builtin_prefetch(reinterpret_cast<const char*>(next->node_) + 64);
      }
    }
    Component* c = items[i];
    if (c != nullptr && c->started_) SafeCall(c, name, [c, &call] { call(c); });
  }
}

void World::CompactHookLists() {
  for (int h = 0; h < Component::HOOK_COUNT; ++h) {
    HookList& list = hookLists_[h];
    // Amortised: a pass over the list only once a quarter of it is gaps, so pooled objects
    // switched on and off every frame cost no walk of thousands of slots each frame.
    if (list.holes == 0 || static_cast<size_t>(list.holes) * 4 < list.items.size()) continue;
    size_t out = 0;
    for (Component* c : list.items) {
      if (c == nullptr) continue;
      c->hookSlots_[h] = static_cast<int>(out);
      list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
  }
}

// --- destruction -----------------------------------------------------------------------------

void World::Destroy(SceneNode* node, float delay) {
  if (node == nullptr) return;
  if (delay <= 0.0f) node->destroyQueued_ = true;
  // The due time is in game time, so a time scale of 0 holds delayed requests back. A negative
  // delay counts as none.
  destroyQueue_.push_back({Ref<SceneNode>(node), {}, time_.gameTime + std::max(0.0f, delay)});
}

void World::DeactivateLater(SceneNode* node, float delay) {
  if (node == nullptr) return;
  destroyQueue_.push_back({Ref<SceneNode>(node), {}, time_.gameTime + std::max(0.0f, delay), true});
}

void World::Destroy(Component* component, float delay) {
  if (component == nullptr) return;
  if (delay <= 0.0f) component->destroyQueued_ = true;
  destroyQueue_.push_back({{}, Ref<Component>(component), time_.gameTime + std::max(0.0f, delay)});
}

void World::ProcessDestroyQueue() {
  // Destroyed hooks may ask for more destruction: keep going until nothing due is left. The due
  // requests are taken out in order into a list kept between frames (a hook's own requests go to
  // the queue meanwhile).
  for (;;) {
    const double now = time_.gameTime + 1e-9;
    std::vector<DestroyRequest> due = std::move(destroyDue_);
    due.clear();
    size_t kept = 0;
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
      if (destroyQueue_[i].atTime <= now)
        due.push_back(std::move(destroyQueue_[i]));
      else if (kept++ != i)
        destroyQueue_[kept - 1] = std::move(destroyQueue_[i]);
    }
    destroyQueue_.erase(destroyQueue_.begin() + static_cast<long>(kept), destroyQueue_.end());
    if (due.empty()) {
      destroyDue_ = std::move(due);
      return;
    }
    for (auto& request : due) {
      if (SceneNode* node = request.node.Get(); node != nullptr && request.deactivateOnly)
        node->SetActive(false);
      else if (node != nullptr)
        DestroyNodeNow(node);
      else if (Component* c = request.component.Get())
        DestroyComponentNow(c);
    }
    due.clear();
    destroyDue_ = std::move(due);
  }
}

void World::DestroyNow(SceneNode* node) {
  if (node != nullptr) DestroyNodeNow(node);
}

void World::DestroyNow(Component* component) {
  if (component != nullptr) DestroyComponentNow(component);
}

void World::MarkDestroyed(SceneNode* node) {
  node->destroyQueued_ = true;
  StopRoutinesOf(node);
  for (size_t i = 0; i < node->components_.size(); ++i) {
    Component* c = node->components_[i].get();
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    RefreshComponentState(c);  // disabled hook
  }
  node->children_.ForEach([this](SceneNode* child) { MarkDestroyed(child); });
}

void World::RunDestroyHooks(SceneNode* node) {
  for (size_t i = 0; i < node->components_.size(); ++i) {
    Component* c = node->components_[i].get();
    if (c->created_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    routines_->StopAllOf(c);
  }
  node->children_.ForEach([this](SceneNode* child) { RunDestroyHooks(child); });
}

void World::DestroyNodeNow(SceneNode* node) {
  // Hooks can destroy this very node, so the Ref is checked after each pass before the pointer is
  // used again.
  Ref<SceneNode> ref(node);
  MarkDestroyed(node);
  if (!ref) return;
  RunDestroyHooks(node);
  if (!ref) return;  // a hook destroyed it meanwhile
  node->DetachFromParent();
  delete node;
}

void World::DestroyComponentNow(Component* c) {
  Ref<Component> ref(c);
  if (!c->destroyed_) {
    c->destroyed_ = true;
    routines_->StopAllOf(c);
    RefreshComponentState(c);
  }
  if (!ref) return;
  if (c->created_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  if (!ref) return;
  routines_->StopAllOf(c);
  auto& list = c->node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    if (c->hearsOverlapStay_) --c->node_->triggerStayHearers_;
    list.erase(it);
  }
}

// --- Time ------------------------------------------------------------------------------------

namespace {
World& CurrentWorld() {
  World* w = World::Current();
  if (w == nullptr) throw InvalidOperationError("There is no world");
  return *w;
}
}  // namespace

float Time::DeltaTime() {
  const TimeState& t = CurrentWorld().GetTime();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return CurrentWorld().GetTime().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return CurrentWorld().GetTime().fixedDeltaTime; }
double Time::GameTime() {
  const TimeState& t = CurrentWorld().GetTime();
  return t.inFixedStep ? t.fixedTime : t.gameTime;
}
double Time::UnscaledTime() { return CurrentWorld().GetTime().unscaledTime; }
float Time::TimeScale() { return CurrentWorld().GetTime().timeScale; }
void Time::SetTimeScale(float scale) {
  // Zero is allowed and freezes game time; a negative scale would run it backwards.
  if (scale < 0.0f) throw ArgumentError("The time scale cannot be negative");
  CurrentWorld().MutableTime().timeScale = scale;
}
uint64_t Time::FrameCount() { return CurrentWorld().GetTime().frameCount; }
int Time::TargetFrameRate() { return CurrentWorld().GetTime().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { CurrentWorld().MutableTime().targetFrameRate = fps; }

}  // namespace Engine
