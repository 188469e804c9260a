#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

namespace {

using ChildListTest = WorldTest;

// Nodes leave a long child list from anywhere (a bullets root with thousands of bolts and hit
// effects): the rest keep their order and their indices, whichever way they are read next.
TEST_F(ChildListTest, RemovingChildrenKeepsTheOthersInOrder) {
  struct Case {
    const char* name;
    std::vector<int> removed;  // by the index the child was made with
  };
  const Case cases[] = {
      {"the last ones", {99, 98, 97}},
      {"from the middle", {50, 10, 70}},
      {"most of them", [] {
         std::vector<int> v;
         for (int i = 0; i < 100; ++i)
           if (i % 10 != 3) v.push_back(i);
         return v;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode* root = world.CreateNode("Bullets");
    std::vector<SceneNode*> made;
    for (int i = 0; i < 100; ++i) made.push_back(world.CreateNode("N" + std::to_string(i), root));
    for (int i : c.removed) world.DestroyNow(made[static_cast<size_t>(i)]);
    std::vector<SceneNode*> expected;
    for (int i = 0; i < 100; ++i)
      if (std::find(c.removed.begin(), c.removed.end(), i) == c.removed.end()) expected.push_back(made[static_cast<size_t>(i)]);
    ASSERT_EQ(root->ChildCount(), static_cast<int>(expected.size()));
    // Read one at a time first, then as a list.
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(expected[i]->SiblingIndex(), static_cast<int>(i));
      EXPECT_EQ(root->GetChild(static_cast<int>(i)), expected[i]);
    }
    EXPECT_EQ(root->Children(), expected);
    // Moving one, and adding after the gaps, keep the order too.
    expected.back()->SetSiblingIndex(0);
    std::rotate(expected.begin(), expected.end() - 1, expected.end());
    expected.push_back(world.CreateNode("Late", root));
    EXPECT_EQ(root->Children(), expected);
    EXPECT_EQ(root->Find("Late"), expected.back());
    world.DestroyNow(root);
  }
}

// The world's roots are such a list as well.
TEST_F(ChildListTest, RootsLeaveTheWorldInAnyOrder) {
  SceneNode* a = world.CreateNode("A");
  SceneNode* b = world.CreateNode("B");
  SceneNode* c = world.CreateNode("C");
  const size_t before = world.Roots().size();
  world.DestroyNow(b);
  EXPECT_EQ(world.Roots().size(), before - 1);
  EXPECT_EQ(world.Roots()[before - 3], a);
  EXPECT_EQ(world.Roots()[before - 2], c);
  EXPECT_EQ(c->SiblingIndex(), static_cast<int>(before - 2));
  EXPECT_EQ(world.Find("C"), c);
  EXPECT_EQ(world.Find("B"), nullptr);
}

using LazyTransformTest = WorldTest;

// Moving a node leaves its descendants alone; each works its world pose out when read, from
// whichever of its ancestors moved last, however many moves came in between.
TEST_F(LazyTransformTest, DescendantsFollowMovesTheyWereNotToldOf) {
  SceneNode* root = world.CreateNode("Root");
  SceneNode* bolt = world.CreateNode("Bolt", root);
  SceneNode* trail = world.CreateNode("Trail", bolt);
  trail->SetLocalPosition({0, 0, -1});
  ExpectVec(trail->Position(), {0, 0, -1});
  const uint64_t version = trail->TransformVersion();

  for (int i = 1; i <= 5; ++i) bolt->Translate({0, 0, 1});  // the trail is not read meanwhile
  ExpectVec(trail->Position(), {0, 0, 4});
  EXPECT_GT(trail->TransformVersion(), version);

  root->SetLocalRotation(Quat::Euler(0, 90, 0));
  ExpectVec(bolt->Position(), {5, 0, 0});
  ExpectVec(trail->Position(), {4, 0, 0});
  ExpectVec(trail->Forward(), {1, 0, 0});

  // A move to another parent counts as a change even when that parent has not moved for long.
  SceneNode* still = world.CreateNode("Still");
  const uint64_t beforeMove = trail->TransformVersion();
  trail->SetParent(still, false);
  EXPECT_GT(trail->TransformVersion(), beforeMove);
  ExpectVec(trail->Position(), {0, 0, -1});
  // And a version never goes back.
  const uint64_t moved = trail->TransformVersion();
  bolt->Translate({1, 0, 0});
  EXPECT_EQ(trail->TransformVersion(), moved);
}

}  // namespace
