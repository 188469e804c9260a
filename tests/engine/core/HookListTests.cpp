// The world's per-hook lists: each hook is called on the components whose class has it, in the
// order they were switched on, and a walk is safe against components switched off, on, destroyed
// or added by the hooks it calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

std::vector<std::string> g_log;
constexpr float STEP = 0.02f;  // one fixed step a frame

class Probe : public Component {
 public:
  explicit Probe(std::string name) : name_(std::move(name)) {}
  void OnPhysicsStep() override { g_log.push_back(name_ + ".fixed"); }
  void OnUpdate() override {
    g_log.push_back(name_ + ".update");
    if (onUpdate) onUpdate();
  }
  void OnAfterUpdate() override { g_log.push_back(name_ + ".late"); }
  std::function<void()> onUpdate;

 private:
  std::string name_;
};

class UpdateOnly : public Component {
 public:
  void OnUpdate() override { g_log.push_back("u.update"); }
};

class LateOnly : public Component {
 public:
  void OnAfterUpdate() override { g_log.push_back("l.late"); }
};

class Plain : public Component {};

// Its override is private: out of sight of the check of what a class overrides, so it must be
// called all the same.
class Hidden : public Component {
 private:
  void OnUpdate() override { g_log.push_back("h.update"); }
};

class HookListTest : public WorldTest {
 protected:
  void SetUp() override { g_log.clear(); }
  std::vector<std::string> Step() {
    g_log.clear();
    world.Step(STEP);
    return g_log;
  }
};

using Log = std::vector<std::string>;

TEST_F(HookListTest, EachHookCallsItsOwnComponentsInEnablingOrder) {
  SceneNode* node = world.CreateNode("N");
  auto* a = node->AddComponent<Probe>("a");
  node->AddComponent<UpdateOnly>();
  world.CreateNode("M")->AddComponent<LateOnly>();
  node->AddComponent<Plain>();
  node->AddComponent<Hidden>();
  node->AddComponent<Probe>("b");
  EXPECT_EQ(world.HookCount(Component::Hook::PhysicsStep), 2);
  EXPECT_EQ(world.HookCount(Component::Hook::Update), 4);
  EXPECT_EQ(world.HookCount(Component::Hook::AfterUpdate), 3);
  EXPECT_EQ(Step(), (Log{"a.fixed", "b.fixed", "a.update", "u.update", "h.update", "b.update", "a.late", "l.late",
                         "b.late"}));
  // Switched off and on again: last in every list it is in.
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(Step(), (Log{"b.fixed", "a.fixed", "u.update", "h.update", "b.update", "a.update", "l.late", "b.late",
                         "a.late"}));
}

TEST_F(HookListTest, AWalkSkipsWhatItsHooksSwitchOffAndLeavesWhatTheySwitchOnForTheNext) {
  SceneNode* node = world.CreateNode("N");
  auto* first = node->AddComponent<Probe>("first");
  auto* second = node->AddComponent<Probe>("second");
  SceneNode* doomed = world.CreateNode("Doomed");
  doomed->AddComponent<Probe>("third");
  auto* fourth = node->AddComponent<Probe>("fourth");
  Step();
  first->onUpdate = [&] {
    second->SetEnabled(false);
    world.DestroyNow(doomed);
    fourth->SetEnabled(false);
    fourth->SetEnabled(true);
    first->SetEnabled(false);
    first->SetEnabled(true);
    world.CreateNode("Late")->AddComponent<Probe>("added");
    first->onUpdate = nullptr;
  };
  EXPECT_EQ(Step(), (Log{"first.fixed", "second.fixed", "third.fixed", "fourth.fixed", "first.update", "fourth.late",
                         "first.late"}));
  EXPECT_EQ(Step(), (Log{"fourth.fixed", "first.fixed", "added.fixed", "fourth.update", "first.update", "added.update",
                         "fourth.late", "first.late", "added.late"}));
}

// Pooled objects go off and on every frame: the lists' gaps are closed now and then, and every
// component stays in its place, called once a walk.
TEST_F(HookListTest, ComponentsSwitchedOffAndOnEveryFrameKeepTheirPlaces) {
  constexpr int COUNT = 40;
  std::vector<Probe*> probes;
  std::vector<int> order;  // the enabling order, kept by hand
  for (int i = 0; i < COUNT; ++i) {
    probes.push_back(world.CreateNode("P")->AddComponent<Probe>("p" + std::to_string(i)));
    order.push_back(i);
  }
  const auto off = [&](int i) {
    probes[i]->SetEnabled(false);
    order.erase(std::find(order.begin(), order.end(), i));
  };
  const auto on = [&](int i) {
    probes[i]->SetEnabled(true);
    order.push_back(i);
  };
  std::vector<int> resting;  // left off for a frame
  for (int frame = 0; frame < 60; ++frame) {
    for (int i : resting) on(i);
    resting.clear();
    for (int i = frame % 3; i < COUNT; i += 2 + frame % 3) {
      off(i);
      if ((i + frame) % 5 == 0)
        resting.push_back(i);
      else
        on(i);
    }
    Log expected;
    for (const char* hook : {".fixed", ".update", ".late"})
      for (int i : order) expected.push_back("p" + std::to_string(i) + hook);
    ASSERT_EQ(Step(), expected) << "frame " << frame;
    EXPECT_EQ(world.HookCount(Component::Hook::Update), static_cast<int>(order.size()));
  }
}

}  // namespace
