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

// Compares within a tolerance, because rotations leave small rounding errors.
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
  // By default the world position is kept, so the local one becomes 1 - 5 = -4 in x.
  b->SetParent(a);
  ExpectVec(b->Position(), {1, 1, 1});
  ExpectVec(b->LocalPosition(), {-4, 1, 1});
  // With false the local values are kept, and without a parent they become the world position.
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
  // Each ".." climbs one level: from Gun to Enemy, then to Level.
  EXPECT_EQ(gun->Find("../../Second"), second);
  EXPECT_EQ(level->Find("Missing"), nullptr);
  EXPECT_EQ(second->SiblingIndex(), 1);
  second->SetSiblingIndex(0);
  EXPECT_EQ(level->GetChild(0), second);
  // Level has two children, so 1 is the last valid index.
  EXPECT_THROW(level->GetChild(2), IndexOutOfRangeError);
  EXPECT_EQ(gun->Root(), level);
}

TEST_F(SceneNodeTest, TransformVersionMovesWhenAnAncestorMoves) {
  SceneNode* a = world.CreateNode("A");
  SceneNode* b = world.CreateNode("B", a);
  (void)b->Position();
  // Read after the position, so the version belongs to a transform already computed. Moving the
  // parent must then change it without b being touched.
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

// The world matrix as the full 4x4 product of every local translation, rotation and scale from the
// root down, each term added in turn: what the node's cached matrix must equal, to the bit.
Mat4 FullProduct(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, c);
      r.At(row, c) = sum;
    }
  return r;
}

struct LocalPose {
  Vec3 position;
  Quat rotation = Quat::Identity();
  Vec3 scale = Vec3::One();
};

Mat4 PoseMatrix(const LocalPose& p) {
  return FullProduct(Mat4::Translation(p.position), FullProduct(Mat4::Rotation(p.rotation.Normalized()), Mat4::Scaling(p.scale)));
}

LocalPose Pose(Vec3 position, Quat rotation = Quat::Identity(), Vec3 scale = Vec3::One()) {
  return {position, rotation, scale};
}

SceneNode* BuildChain(World& world, const std::vector<LocalPose>& chain) {
  SceneNode* node = nullptr;
  for (const LocalPose& pose : chain) {
    node = world.CreateNode("Node", node);
    node->SetLocalPosition(pose.position);
    node->SetLocalRotation(pose.rotation);
    node->SetLocalScale(pose.scale);
  }
  return node;
}

// Root, middle and leaf poses: untransformed parents, moved ones, turned and scaled ones, and
// leaves with and without a rotation or scale of their own.
TEST_F(LazyTransformTest, EveryWayToTheWorldMatrixGivesTheFullProduct) {
  const Vec3 zero = Vec3::Zero();
  const std::vector<std::vector<LocalPose>> chains = {
      {Pose(zero), Pose(zero), Pose({0.5f, -2, 7})},  // a bolt under the bullets root
      {Pose({3, 0, -1}), Pose(zero), Pose({0.5f, -2, 7})},  // under a moved root
      {Pose({1, 2, 3}, Quat::Euler(10, 35, 0), {2, 2, 0.5f}), Pose(zero), Pose({0, 0, -0.2f})},  // a trail, turned bolt
      {Pose(zero), Pose({0, 1, 0}, Quat::Euler(0, 90, 0)), Pose({1, 0, 0}, Quat::Euler(90, 0, 0), {1, 1, 2.2f})},
      {Pose({-4, 0, 2}), Pose({0, 0, 1}), Pose({0.3f, 0, 0}, Quat::Euler(0, 0, 45))},
  };
  for (size_t i = 0; i < chains.size(); ++i) {
    SCOPED_TRACE("chain " + std::to_string(i));
    const std::vector<LocalPose>& chain = chains[i];
    SceneNode* leaf = BuildChain(world, chain);
    Mat4 expected;
    Quat expectedRotation = chain[0].rotation.Normalized();
    for (size_t k = 0; k < chain.size(); ++k) {
      expected = FullProduct(expected, PoseMatrix(chain[k]));
      if (k > 0) expectedRotation = (expectedRotation * chain[k].rotation.Normalized()).Normalized();
    }
    const Mat4 m = leaf->LocalToWorld();
    for (int e = 0; e < 16; ++e) EXPECT_EQ(m.m[e], expected.m[e]) << "entry " << e;
    EXPECT_EQ(leaf->Position(), expected.GetTranslation());
    EXPECT_EQ(leaf->TransformPoint({1, -2, 0.5f}), expected.TransformPoint({1, -2, 0.5f}));
    EXPECT_EQ(leaf->Rotation(), expectedRotation);

    // Translate is SetPosition(Position() + delta), whichever way it takes.
    SceneNode* other = BuildChain(world, chain);
    const Vec3 delta{0.25f, -0.5f, 0.4f};
    leaf->Translate(delta);
    other->SetPosition(other->Position() + delta);
    EXPECT_EQ(leaf->LocalPosition(), other->LocalPosition());
    EXPECT_EQ(leaf->Position(), other->Position());
  }
}

// A parent that turns, moves or grows after its child was last read sends the child's next
// Translate the long way: the move is in world space, along the delta, whatever the parent became.
TEST_F(LazyTransformTest, TranslateFollowsAParentChangedSinceTheLastRead) {
  SceneNode* root = world.CreateNode("Bullets");
  SceneNode* bolt = world.CreateNode("Bolt", root);
  bolt->SetLocalPosition({0, 0, 2});
  ExpectVec(bolt->Position(), {0, 0, 2});

  root->SetLocalRotation(Quat::Euler(0, 90, 0));  // nobody reads the root meanwhile
  bolt->Translate({0, 0, 1});
  ExpectVec(bolt->Position(), {2, 0, 1});

  root->SetLocalRotation(Quat::Identity());  // the bolt's local position is (-1, 0, 2) now
  root->SetLocalPosition({5, 0, 0});
  bolt->Translate({1, 0, 0});
  ExpectVec(bolt->Position(), {5, 0, 2});
  EXPECT_EQ(bolt->Rotation(), Quat::Identity());
  root->SetLocalScale({2, 2, 2});  // local (0, 0, 2): at (5, 0, 4) now
  bolt->Translate({0, 1, 0});
  ExpectVec(bolt->Position(), {5, 1, 4});
  ExpectVec(bolt->WorldScale(), {2, 2, 2});
}

}  // namespace
