#pragma once
// A fresh world per test with the layers back to their defaults, stepped one fixed step at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneNode.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

class PhysicsTest : public WorldTest {
 protected:
  void SetUp() override { Engine::PhysicsLayers::Reset(); }
  void TearDown() override { Engine::PhysicsLayers::Reset(); }

  // Frames of exactly one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(world.GetTime().fixedDeltaTime);
  }
  Engine::SceneNode* Node(const std::string& name, const Engine::Vec3& position = {},
                          Engine::SceneNode* parent = nullptr) {
    Engine::SceneNode* node = world.CreateNode(name, parent);
    node->SetPosition(position);
    return node;
  }
  Engine::PhysicsWorld& Physics() { return Engine::PhysicsWorld::Of(world); }
};

// Writes every trigger callback its node receives as "<node>.<enter|stay|exit>(<other node>)".
class TriggerLog : public Engine::Component {
 public:
  explicit TriggerLog(std::vector<std::string>& lines) : lines_(lines) {}
  void OnOverlapBegin(Engine::Collider* other) override { Write("enter", other); }
  void OnOverlapStay(Engine::Collider* other) override { Write("stay", other); }
  void OnOverlapEnd(Engine::Collider* other) override { Write("exit", other); }

 private:
  void Write(const char* what, Engine::Collider* other) {
    lines_.push_back(Node()->Name() + "." + what + "(" + other->Node()->Name() + ")");
  }
  std::vector<std::string>& lines_;
};

}  // namespace Corvane::Testing
