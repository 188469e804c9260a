#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "PhysicsTest.h"

using namespace Engine;
using Corvane::Testing::PhysicsTest;

namespace {

// The world's first collider may come from any phase of the frame, such as a tween finishing
// and placing an enemy: the physics world it creates joins the loop there and then.
TEST_F(PhysicsTest, TheFirstColliderMayBeEnabledInsideAnotherSystemsPhase) {
  struct Spawner : WorldSystem {
    explicit Spawner(World& w) : world(w) {}
    void OnRender() override {
      if (spawned) return;
      spawned = true;
      world.CreateNode("late")->AddComponent<BoxShape>();
    }
    World& world;
    bool spawned = false;
  };
  struct Idle : WorldSystem {};
  world.AddSystem<Spawner>(world);
  world.AddSystem<Idle>();  // a system after it in the list, reached after the first collider
  Steps(1);
  ASSERT_NE(world.GetSystem<PhysicsWorld>(), nullptr);
  EXPECT_EQ(world.GetSystem<PhysicsWorld>()->ColliderCount(), 1);
  Steps(2);
  EXPECT_EQ(Physics().SphereOverlap(Vec3::Zero(), 0.1f).size(), 1u);
}

}  // namespace
