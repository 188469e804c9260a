/*
 * Follows nodes and components from creation to destruction and checks which hooks run, when and
 * in what order. Recorder components write their hooks into one global list, which the tests
 * compare after stepping the world by a chosen time. Creation and enabling happen at once unless a
 * build scope holds them back, the start hook waits for a frame, and ordinary destruction waits
 * for the end of one. The rest covers handles to destroyed objects, component lookup, exceptions
 * in hooks and which world is current. The fixture empties the list before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

// One list for all recorders, so calls on different components can be compared in order.
std::vector<std::string> g_calls;

// Records every hook it receives as "<name>.<hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string name = "r") : name_(std::move(name)) {}
  void OnCreate() override { Log("create"); }
  void OnEnable() override { Log("enable"); }
  void OnStart() override { Log("start"); }
  void OnPhysicsStep() override { Log("fixed"); }
  void OnUpdate() override { Log("update"); }
  void OnAfterUpdate() override { Log("late"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
  void Log(const char* hook) { g_calls.push_back(name_ + "." + hook); }

 private:
  std::string name_;
};

// Adds nothing: it exists so that a lookup by the base type has a subclass to find.
class Derived : public Recorder {};

// Throws on every update, to show that one failing component does not stop the others.
class Thrower : public Component {
 public:
  void OnUpdate() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
 public:
  int updates = 0;
  void OnUpdate() override { ++updates; }
};

class LifecycleTest : public WorldTest {
 protected:
  void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
  SceneNode* node = world.CreateNode("A");
  node->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.create", "r.enable"}));
  g_calls.clear();

  // The start hook comes before the first fixed step, not merely before the first update.
  world.Step(0.02f);  // exactly one fixed step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late"}));
  g_calls.clear();

  world.Destroy(node);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  // A frame of 0.01 s is too short for another 0.02 s step, so no fixed hook appears. The node
  // still gets its update and late hooks in the frame that destroys it.
  world.Step(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.update", "r.late", "r.disable", "r.destroy"}));
  EXPECT_TRUE(world.Roots().empty());
}

TEST_F(LifecycleTest, BuildScopeCreatesEverythingBeforeEnablingAnything) {
  SceneNode* root;
  {
    World::BuildScope scope(world);
    root = world.CreateNode("Root");
    root->AddComponent<Recorder>("a");
    SceneNode* child = world.CreateNode("Child", root);
    child->AddComponent<Recorder>("b");
    SceneNode* hidden = world.CreateNode("Hidden", root);
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("c");
    // Nothing runs while the scope is open. Commit then runs the create hooks of all the nodes
    // first, so an enable hook can rely on every component of the build having been created.
    EXPECT_TRUE(g_calls.empty());
    scope.Commit();
  }
  // "c" is created but not enabled, because its node was switched off before the commit.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "b.create", "c.create", "a.enable", "b.enable"}));

  // An abandoned scope never runs hooks for what it built.
  g_calls.clear();
  {
    World::BuildScope scope(world);
    SceneNode* half = world.CreateNode("Half");
    half->AddComponent<Recorder>("x");
    // The component was never created, so destroying it runs neither its disable nor its destroy
    // hook.
    world.DestroyNow(half);
  }
  EXPECT_TRUE(g_calls.empty());
}

// An abandoned scope leaves nothing pending, even when its nodes are not destroyed and even
// inside an outer scope that commits: a later commit creates only what its own scope added.
TEST_F(LifecycleTest, AnAbandonedBuildScopeLeavesNoComponentPending) {
  // Both outcomes of the outer scope must look the same from outside: what the inner scope held is
  // dropped in either case.
  for (bool outerCommits : {true, false}) {
    SCOPED_TRACE(outerCommits ? "inside a scope that commits" : "inside a scope abandoned too");
    g_calls.clear();
    {
      World::BuildScope outer(world);
      {
        World::BuildScope inner(world);
        world.CreateNode("Kept")->AddComponent<Recorder>("x");
        {
          World::BuildScope innermost(world);
          world.CreateNode("Deeper")->AddComponent<Recorder>("z");
          // This commit hands "z" over to the inner scope and runs no hooks, so "z" is lost when
          // that scope ends without a commit.
          innermost.Commit();  // committed into the scope that is then abandoned
        }
      }
      if (outerCommits) outer.Commit();
    }
    {
      World::BuildScope later(world);
      world.CreateNode("Later")->AddComponent<Recorder>("y");
      later.Commit();
    }
    // "x" or "z" would show up here if the abandoned scopes had left them waiting for the next
    // commit.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"y.create", "y.enable"}));
    world.Step(FRAME);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"y.create", "y.enable", "y.start", "y.update", "y.late"}));
    // The nodes outlive their scopes, so they are removed by name; otherwise the second pass would
    // start with those of the first.
    for (const char* name : {"Kept", "Deeper", "Later"}) world.DestroyNow(world.Find(name));
  }
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndStartWaitsForActivation) {
  SceneNode* parent = world.CreateNode("P");
  SceneNode* child = world.CreateNode("C", parent);
  parent->SetActive(false);
  // Added under an inactive parent, the component is created at once, but its enable and start
  // hooks wait until the parent is switched on.
  auto* r = child->AddComponent<Recorder>("c");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.create"}));
  EXPECT_FALSE(child->IsActiveInTree());
  // The child's own flag stays on: being active in the tree also depends on its parents.
  EXPECT_TRUE(child->ActiveSelf());
  Frames(2);
  EXPECT_EQ(g_calls.size(), 1u) << "an inactive component gets no frame hooks";

  parent->SetActive(true);
  // The two frames before and this 0.001 s come to about 0.0177 s, still under one 0.02 s step, so
  // no fixed hook is expected.
  world.Step(0.001f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.update", "c.late"}));
  g_calls.clear();

  // The disable hook runs inside this call, without waiting for a frame.
  r->SetEnabled(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.disable"}));
  EXPECT_FALSE(r->IsActiveAndEnabled());
  parent->SetActive(false);  // already disabled: nothing more
  parent->SetActive(true);   // still disabled by its own flag
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(LifecycleTest, RefsGoMissingWhenTheTargetIsDestroyed) {
  SceneNode* node = world.CreateNode("N");
  SceneNode* child = world.CreateNode("Child", node);
  Ref<Counter> counter = child->AddComponent<Counter>();
  Ref<SceneNode> nodeRef = node;
  world.Destroy(node);
  EXPECT_TRUE(counter) << "alive until the end of the frame";
  // Queuing a node marks its children as well, although nothing has been destroyed yet.
  EXPECT_TRUE(child->IsDestroyQueued());
  world.Step(FRAME);
  EXPECT_FALSE(counter);
  EXPECT_FALSE(nodeRef);
  EXPECT_EQ(counter.Get(), nullptr);
  // Use through a stale handle throws, while Get returns null and can be tested.
  EXPECT_THROW(counter->updates++, NullReferenceError);
  // A new object reusing the slot does not revive the stale handle.
  SceneNode* fresh = world.CreateNode("Fresh");
  EXPECT_FALSE(nodeRef);
  EXPECT_NE(nodeRef.Get(), fresh);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  SceneNode* node = world.CreateNode("N");
  Ref<SceneNode> ref = node;
  // 0.5 s at 120 frames a second is 60 frames, so the node must outlive the 59th and be gone after
  // the 60th.
  world.Destroy(node, 0.5f);
  Frames(59);  // 0.4917 s
  EXPECT_TRUE(ref);
  Frames(1);   // 0.5 s
  EXPECT_FALSE(ref);
}

// A node put away with DeactivateLater is switched off where Destroy would have destroyed it: at
// the frame's end (or the first after the delay), in turn with the destructions asked for with
// it, and it stays in the scene.
TEST_F(LifecycleTest, DeactivateLaterSwitchesOffInTurnWithTheFramesDestructions) {
  SceneNode* a = world.CreateNode("A");
  a->AddComponent<Recorder>("a");
  SceneNode* b = world.CreateNode("B");
  b->AddComponent<Recorder>("b");
  SceneNode* c = world.CreateNode("C");
  c->AddComponent<Recorder>("c");
  SceneNode* later = world.CreateNode("Later");
  later->AddComponent<Recorder>("later");
  // Gets the start hooks out of the way before the list is cleared.
  Frames(1);
  g_calls.clear();
  world.Destroy(a);
  world.DeactivateLater(b);
  world.Destroy(c);
  world.DeactivateLater(later, 0.5f);
  EXPECT_TRUE(b->ActiveSelf()) << "not before the frame's end";
  Frames(1);
  // The frame logs its updates first, so just the last five entries are compared. "b" has a
  // disable entry and no destroy entry, and it stands between "a" and "c", as it was asked for.
  const std::vector<std::string> ends(g_calls.end() - 5, g_calls.end());
  EXPECT_EQ(ends, (std::vector<std::string>{"a.disable", "a.destroy", "b.disable", "c.disable", "c.destroy"}));
  // "b" and "later" are left; "a" and "c" are gone.
  ASSERT_EQ(world.Roots().size(), 2u);
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_TRUE(later->ActiveSelf());
  // With the frame already run since the request this makes 59, one short of the 60 that 0.5 s
  // takes.
  Frames(58);  // 0.4917 s
  EXPECT_TRUE(later->ActiveSelf());
  Frames(1);  // 0.5 s
  EXPECT_FALSE(later->ActiveSelf());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheNode) {
  SceneNode* node = world.CreateNode("N");
  auto* a = node->AddComponent<Recorder>("a");
  node->AddComponent<Counter>();
  // Given a component instead of a node, Destroy takes away that component alone, again at the end
  // of the frame.
  world.Destroy(a);
  world.Step(FRAME);
  EXPECT_EQ(node->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(node->GetComponent<Counter>(), nullptr);
  EXPECT_EQ(node->ComponentCount(), 1);
}

TEST_F(LifecycleTest, GetComponentFindsSubclassesOnNodeChildrenAndParents) {
  SceneNode* root = world.CreateNode("Root");
  SceneNode* mid = world.CreateNode("Mid", root);
  SceneNode* leaf = world.CreateNode("Leaf", mid);
  auto* derived = leaf->AddComponent<Derived>();
  auto* counter = root->AddComponent<Counter>();
  EXPECT_EQ(leaf->GetComponent<Recorder>(), derived);
  // The search goes down more than one level: the match sits on a grandchild.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), derived);
  EXPECT_EQ(leaf->GetComponentInParent<Counter>(), counter);
  EXPECT_EQ(derived->GetComponentInParent<Counter>(), counter);
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  // Switching off the middle node hides the leaf below it from the search, unless inactive nodes
  // are asked for with true.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), derived);
  // Every component matches the base type, and the root's own count too: its Counter and the
  // leaf's Derived.
  EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 2u);
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedWithThePathAndTheLoopGoesOn) {
  CapturingLogSink log;
  SceneNode* level = world.CreateNode("Level");
  SceneNode* enemy = world.CreateNode("Enemy", level);
  enemy->AddComponent<Thrower>();
  auto* counter = level->AddComponent<Counter>();
  Frames(3);
  // The counter sits on the parent of the throwing node and must get all three updates.
  EXPECT_EQ(counter->updates, 3);
  // One error for each frame: the throwing component is not switched off after its first failure.
  EXPECT_EQ(log.Count(LogLevel::Error, "Level/Enemy"), 3);
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameStartOnTheNext) {
  struct Spawner : Component {
    bool spawned = false;
    void OnUpdate() override {
      // Without this flag a new recorder would be added on every frame.
      if (!spawned) {
        spawned = true;
        Node()->AddComponent<Recorder>("late");
      }
    }
  };
  world.CreateNode("S")->AddComponent<Spawner>();
  world.Step(FRAME);
  // The late hook is missing as well, although that phase came after the update which added the
  // component.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.create", "late.enable"}));
  g_calls.clear();
  world.Step(FRAME);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.start", "late.update", "late.late"}));
}

TEST_F(LifecycleTest, WorldTeardownRunsDisableAndDestroyHooks) {
  {
    // A new world becomes the current one, so ending it must also give that place back to the
    // fixture's world.
    World other;
    other.CreateNode("N")->AddComponent<Recorder>("w");
    g_calls.clear();
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"w.disable", "w.destroy"}));
  EXPECT_EQ(World::Current(), &world);
}

// However worlds end, the current one is a live world: of those left, the one made (or made
// current) last; the fixture's world once all the others are gone.
TEST_F(LifecycleTest, CurrentWorldIsAlwaysALiveOne) {
  struct Case {
    std::vector<int> destroyOrder;
    int madeCurrent;  // index made current after all three exist, -1 for none
  };
  const std::vector<Case> cases = {
      {{0, 1}, -1},        {{1, 0}, -1},       {{0, 1, 2}, -1}, {{2, 1, 0}, -1}, {{1, 0, 2}, -1},
      {{0, 2, 1}, -1},     {{1, 2, 0}, -1},    {{2, 0, 1}, -1}, {{0, 1, 2}, 0},  {{1, 2, 0}, 0},
      {{2, 1, 0}, 1},      {{1, 0, 2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.destroyOrder) + " made current " + std::to_string(c.madeCurrent));
    const int count = static_cast<int>(c.destroyOrder.size());
    std::vector<std::unique_ptr<World>> worlds;
    // A model of the expected answer, kept by hand: the world at the back should be the current
    // one. For the order 1, 2, 0 with 0 made current it holds fixture, 1, 2, 0, so 0 stays current
    // until it is destroyed itself, and then the fixture's world follows.
    std::vector<World*> recency = {&world};  // live worlds, the last made or made current at the end
    for (int i = 0; i < count; ++i) {
      worlds.push_back(std::make_unique<World>());
      recency.push_back(worlds.back().get());
    }
    if (c.madeCurrent >= 0) {
      worlds[c.madeCurrent]->MakeCurrent();
      // Moved to the back rather than added a second time, so that destroying the world removes
      // its one entry.
      std::erase(recency, worlds[c.madeCurrent].get());
      recency.push_back(worlds[c.madeCurrent].get());
    }
    EXPECT_EQ(World::Current(), recency.back());
    for (int index : c.destroyOrder) {
      std::erase(recency, worlds[index].get());
      worlds[index].reset();
      ASSERT_EQ(World::Current(), recency.back());
      // Time reads from the current world, so it must follow the change as well.
      EXPECT_EQ(Time::FrameCount(), recency.back()->GetTime().frameCount);
    }
  }
  EXPECT_EQ(World::Current(), &world);
}

}  // namespace
