#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

using SceneNodeTest = WorldTest;

// A class with a stored kind, one derived from it without a kind of its own, and a plain one.
class Marked : public Component {
 public:
  ENGINE_COMPONENT_KIND(Marked, ComponentKind::FirstGameKind);
  Marked() { MarkKind(KIND); }
};
class MarkedLeaf : public Marked {};
class Plain : public Component {};

TEST_F(SceneNodeTest, ComponentsAreFoundByTheirStoredKindAsByTheirClass) {
  SceneNode* node = world.CreateNode("Node");
  Plain* plain = node->AddComponent<Plain>();
  MarkedLeaf* leaf = node->AddComponent<MarkedLeaf>();
  Marked* marked = world.CreateNode("Other")->AddComponent<Marked>();

  EXPECT_TRUE(leaf->HasKind(ComponentKind::FirstGameKind)) << "a derived class keeps its base's kind";
  EXPECT_FALSE(plain->HasKind(ComponentKind::FirstGameKind));
  EXPECT_EQ(node->GetComponent<Marked>(), leaf);
  EXPECT_EQ(node->GetComponent<MarkedLeaf>(), leaf) << "no kind of its own: found by its class";
  EXPECT_EQ(marked->Node()->GetComponent<MarkedLeaf>(), nullptr) << "the base is not the derived class";
  EXPECT_EQ(Component::As<Marked>(plain), nullptr);
  EXPECT_EQ(Component::As<Marked>(static_cast<Component*>(nullptr)), nullptr);
  EXPECT_EQ(node->GetComponents<Marked>(), (std::vector<Marked*>{leaf}));
  EXPECT_EQ(world.Roots().back()->GetComponentInChildren<Marked>(), marked);

  world.Destroy(leaf);
  Frames(1);
  EXPECT_EQ(node->GetComponent<Marked>(), nullptr);
}

TEST_F(SceneNodeTest, WorldTransformComposesParents) {
  SceneNode* parent = world.CreateNode("P");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(Quat::Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  SceneNode* child = world.CreateNode("C", parent);
  child->SetLocalPosition({0, 0, 1});
  ExpectVec(child->Position(), {12, 0, 0});
  ExpectVec(child->Forward(), {1, 0, 0});
  ExpectVec(child->Right(), {0, 0, -1});
  ExpectVec(child->WorldScale(), {2, 2, 2});

  // Moving the parent moves the child (the cache follows).
  parent->SetPosition({0, 5, 0});
  ExpectVec(child->Position(), {2, 5, 0});

  child->SetPosition({0, 5, 4});
  ExpectVec(child->LocalPosition(), {-2, 0, 0});
  child->SetRotation(Quat::Identity());
  ExpectVec(child->Forward(), {0, 0, 1});
  ExpectVec(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(SceneNodeTest, SetParentKeepsOrDropsTheWorldPose) {
  SceneNode* a = world.CreateNode("A");
  a->SetPosition({5, 0, 0});
  SceneNode* b = world.CreateNode("B");
  b->SetPosition({1, 1, 1});
  b->SetParent(a);
  ExpectVec(b->Position(), {1, 1, 1});
  ExpectVec(b->LocalPosition(), {-4, 1, 1});
  b->SetParent(nullptr, false);
  ExpectVec(b->Position(), {-4, 1, 1});
  EXPECT_EQ(world.Roots().size(), 2u);
  EXPECT_THROW(a->SetParent(a), InvalidOperationError);
}

TEST_F(SceneNodeTest, PathsSiblingsAndFind) {
  SceneNode* level = world.CreateNode("Level");
  SceneNode* enemy = world.CreateNode("Enemy", level);
  SceneNode* gun = world.CreateNode("Gun", enemy);
  SceneNode* second = world.CreateNode("Second", level);
  EXPECT_EQ(Log::PathOf(gun), "Level/Enemy/Gun");
  EXPECT_EQ(world.Find("Level/Enemy/Gun"), gun);
  EXPECT_EQ(level->Find("Enemy/Gun"), gun);
  EXPECT_EQ(gun->Find("../../Second"), second);
  EXPECT_EQ(level->Find("Missing"), nullptr);
  EXPECT_EQ(second->SiblingIndex(), 1);
  second->SetSiblingIndex(0);
  EXPECT_EQ(level->GetChild(0), second);
  EXPECT_THROW(level->GetChild(2), IndexOutOfRangeError);
  EXPECT_EQ(gun->Root(), level);
}

TEST_F(SceneNodeTest, TransformVersionMovesWhenAnAncestorMoves) {
  SceneNode* a = world.CreateNode("A");
  SceneNode* b = world.CreateNode("B", a);
  (void)b->Position();
  uint64_t v = b->TransformVersion();
  a->SetLocalPosition({1, 0, 0});
  EXPECT_NE(b->TransformVersion(), v);
  EXPECT_THROW(a->SetLayer(40), ArgumentOutOfRangeError);
}

}  // namespace
