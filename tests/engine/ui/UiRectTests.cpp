/*
 * Checks how a UiRect turns anchors, pivot, size offset and anchor offset into a rectangle, and
 * how that rectangle follows changes around it. The tests hang children under a 400 x 200 root,
 * change the root, the parent or the node itself, and read the result back. CanvasRect is measured
 * from the root's lower-left corner, while node positions are measured from the root's centre, so
 * the same place has different numbers in the two.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

// Compares field by field with a tolerance, since anchor fractions and scales leave float
// rounding. A failure then names the field that is off.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A 400 x 200 root rectangle, centred on its node.
class UiRectTest : public WorldTest {
 protected:
  // Must stay declared before root: members are initialised in this order, and Make both uses the
  // node and compares against it.
  SceneNode* rootNode = world.CreateNode("Root");
  UiRect* root = Make(rootNode);

  UiRect* Make(SceneNode* node) {
    auto* rt = node->AddComponent<UiRect>();
    if (node == rootNode) rt->SetSizeOffset({400, 200});
    return rt;
  }
  // The position goes in as the anchor offset, the distance from the anchors to the pivot. The
  // size offset is added to the span between the anchors, so it is the plain size only when both
  // anchors coincide.
  UiRect* Child(SceneNode* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeOffset) {
    auto* rt = world.CreateNode("Child", parent)->AddComponent<UiRect>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeOffset(sizeOffset);
    rt->SetAnchorOffset(position);
    return rt;
  }
};

// One placement under the 400 x 200 root. For the upper-right case the anchor is at 400, 200 and
// the offset puts the pivot at 390, 180. The pivot is the rectangle's own upper-right corner, so
// taking off 100 x 50 leaves 290, 130.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeOffset;
  Rect expected;  // from the root's lower-left corner
};

TEST_F(UiRectTest, AnchorsPivotsAndSizesPlaceTheRectangle) {
  const AnchorCase cases[] = {
      {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {290, 130, 100, 50}},
      {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 50}, {100, 100, 100, 50}},
      {"full stretch, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 160}},
      {"stretch, moved by pivot", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {5, 5, 390, 190}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {0, 170, 400, 30}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiRect* rt = Child(rootNode, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeOffset);
    ExpectRect(rt->CanvasRect(), c.expected);
    // The local rectangle hangs off the pivot.
    Rect local = rt->Rect();
    // The local origin is the pivot, so with pivot 1, 1 and size 100 x 50 the rectangle starts at
    // -100, -50, and with pivot 0, 0 at the origin.
    EXPECT_NEAR(local.x, -c.pivot.x * c.expected.width, 1e-3f);
    EXPECT_NEAR(local.y, -c.pivot.y * c.expected.height, 1e-3f);
    EXPECT_EQ(rt->AnchorOffset(), c.position);
    world.DestroyNow(rt->Node());
  }
}

TEST_F(UiRectTest, ResizingAParentCarriesNestedChildrenAlong) {
  UiRect* panel = Child(rootNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The offsets are insets from the stretched anchors: corners at 10, 20 and 390, 180 give a panel
  // of 380 x 160.
  panel->SetOffsetMin({10, 20});
  panel->SetOffsetMax({-10, -20});
  // Hangs from the middle of the panel's lower edge. That point is x = 10 + 190 = 200, and half
  // the badge's width to the left is 175.
  UiRect* badge = Child(panel->Node(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {50, 50});
  ExpectRect(panel->CanvasRect(), {10, 20, 380, 160});
  ExpectRect(badge->CanvasRect(), {175, 20, 50, 50});

  root->SetSizeOffset({800, 400});
  // The nodes moved at once: read them as plain nodes, before any rectangle is asked for.
  EXPECT_NEAR(badge->Node()->Position().x, 0.0f, 1e-3f);
  // The root is now 400 high around its node, so its lower edge is at -200 and the panel's, 20
  // above it, at -180.
  EXPECT_NEAR(badge->Node()->Position().y, -180.0f, 1e-3f);
  ExpectRect(panel->CanvasRect(), {10, 20, 780, 360});
  ExpectRect(badge->CanvasRect(), {375, 20, 50, 50});
  EXPECT_EQ(panel->OffsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(panel->OffsetMax(), (Vec2{-10, -20}));
}

TEST_F(UiRectTest, MovingTheNodeMovesTheAnchorOffset) {
  // A node placed before it had a rectangle stays where it was put.
  SceneNode* placed = world.CreateNode("Placed", rootNode);
  placed->SetLocalPosition({30, 40, 5});
  auto* placedRect = placed->AddComponent<UiRect>();
  // The root's node sits at the centre of its rectangle and a new rectangle is anchored there, so
  // the offset equals the local position. The z of 5 is kept as well.
  EXPECT_EQ(placedRect->AnchorOffset(), (Vec2{30, 40}));
  EXPECT_EQ(placed->LocalPosition(), (Vec3{30, 40, 5}));

  UiRect* rt = Child(rootNode, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {40, 40});
  // A tween or game code moves the node itself.
  Vec3 p = rt->Node()->LocalPosition();
  // The offset follows the node by the same amount: -10 - 30 = -40 and 10 + 5 = 15.
  rt->Node()->SetLocalPosition({p.x - 30, p.y + 5, p.z});
  EXPECT_EQ(rt->AnchorOffset(), (Vec2{-40, 15}));
  // The move survives the next layout against a resized parent: it stays 40 from the right.
  root->SetSizeOffset({600, 200});
  // The right edge stays at 600 - 40 = 560, and the width of 40 puts the left edge at 520.
  ExpectRect(rt->CanvasRect(), {520, 15, 40, 40});
}

TEST_F(UiRectTest, AMoveToAnotherParentLaysOutAgainstTheNewOne) {
  SceneNode* otherNode = world.CreateNode("Other");
  auto* other = otherNode->AddComponent<UiRect>();
  other->SetSizeOffset({100, 100});
  UiRect* rt = Child(rootNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
  EXPECT_EQ(rt->Size(), (Vec2{390, 190}));
  rt->Node()->SetParent(otherNode, false);
  // The size offset of -10 is kept and applied to the new parent: 100 - 10 = 90, where the old one
  // gave 390 x 190.
  EXPECT_EQ(rt->Size(), (Vec2{90, 90}));
  ExpectRect(rt->CanvasRect(), {5, 5, 90, 90});
}

TEST_F(UiRectTest, SetSizeAccountsForTheAnchorSpan) {
  UiRect* rt = Child(rootNode, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The anchors span half the root's width and its full height, 200 x 200, so a size of 150 is
  // stored as an offset of -50 on both axes.
  rt->SetSize({150, 150});
  EXPECT_EQ(rt->SizeOffset(), (Vec2{-50, -50}));
  EXPECT_EQ(rt->Size(), (Vec2{150, 150}));
}

TEST_F(UiRectTest, NodeScaleAndPositionShowInTheWorldCorners) {
  UiRect* rt = Child(rootNode, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  rootNode->SetPosition({1000, 2000, 0});
  // Doubling 100 x 50 about the centre at 1000, 2000 gives 200 x 100, hence corners from 900, 1950
  // to 1100, 2050. The root's lower-left corner is at 800, 1900, so the canvas rectangle starts at
  // 100, 50 and the root's own position cancels out.
  rt->Node()->SetLocalScale({2, 2, 1});
  auto corners = rt->WorldCorners();
  EXPECT_EQ(corners[0], (Vec3{900, 1950, 0}));  // lower-left
  EXPECT_EQ(corners[2], (Vec3{1100, 2050, 0}));  // upper-right
  ExpectRect(rt->CanvasRect(), {100, 50, 200, 100});
}

}  // namespace
