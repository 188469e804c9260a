/*
 * Checks how canvases scale to the screen, lay out their contents and order what is drawn. The
 * first test calls the scale computation directly with made-up screen sizes; the rest go through a
 * live UI from the fixture. There a fit component sets the canvas scale, the scale sets its size
 * in layout units, and the rectangles inside resolve against that size. Drawing order is read back
 * as lists, from canvases down to single items.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/UiGroup.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace Engine;
using Corvane::Testing::UiTest;

namespace {

struct ScaleCase {
  const char* name;
  Vec2 screen;
  CanvasScaleMode mode;
  ScreenFitMode match;
  // Blend between fitting the width (0) and the height (1).
  float weight;
  float expected;
};

TEST(CanvasFitTest, ScaleFactorFollowsTheScreen) {
  // With a design size of 1080 by 1920, a 1080 by 2340 screen has ratios 1 and 1.21875. Halfway is
  // their geometric mean, about 1.104, where a plain average would give 1.109. Expand takes the
  // smaller ratio and Shrink the larger.
  const ScaleCase cases[] = {
      {"half-size phone, fit width", {540, 960}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::BlendWidthAndHeight, 0, 0.5f},
      {"half-size phone, fit height", {540, 960}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::BlendWidthAndHeight, 1, 0.5f},
      {"1440p, fit width", {1440, 2560}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::BlendWidthAndHeight, 0, 4.0f / 3.0f},
      {"1440p, fit height", {1440, 2560}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::BlendWidthAndHeight, 1, 4.0f / 3.0f},
      {"tall phone, fit width", {1080, 2340}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::BlendWidthAndHeight, 0, 1.0f},
      {"tall phone, fit height", {1080, 2340}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::BlendWidthAndHeight, 1, 2340.0f / 1920.0f},
      {"tall phone, halfway", {1080, 2340}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::BlendWidthAndHeight, 0.5f, std::sqrt(2340.0f / 1920.0f)},
      {"tall phone, expand", {1080, 2340}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::Expand, 0, 1.0f},
      {"tall phone, shrink", {1080, 2340}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::Shrink, 0, 2340.0f / 1920.0f},
      {"landscape, fit height", {1920, 1080}, CanvasScaleMode::ScaleWithScreen, ScreenFitMode::BlendWidthAndHeight, 1, 0.5625f},
      {"constant pixel size", {540, 960}, CanvasScaleMode::ConstantPixelSize, ScreenFitMode::BlendWidthAndHeight, 0, 1.0f},
  };
  World world;
  // One component serves the whole table, so each case sets mode, match and weight to keep the
  // previous one from leaking in.
  auto* scaler = world.CreateNode("Canvas")->AddComponent<CanvasFit>();
  EXPECT_EQ(scaler->DesignResolution(), (Vec2{1080, 1920}));
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    scaler->SetScaleMode(c.mode);
    scaler->SetMatchMode(c.match);
    scaler->SetBlendWidthAndHeight(c.weight);
    EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen), c.expected, 1e-5f);
  }
  // An out-of-range blend is clamped to 1, while a scale factor of zero is refused with an error.
  scaler->SetBlendWidthAndHeight(3.0f);
  EXPECT_EQ(scaler->BlendWidthAndHeight(), 1.0f);
  EXPECT_THROW(scaler->SetScaleFactor(0.0f), ArgumentOutOfRangeError);
}

class CanvasTest : public UiTest {};

TEST_F(CanvasTest, OverlayCanvasCoversTheScreenInReferenceUnits) {
  Screen::Set(540, 960, 220);
  auto* scaler = canvas->Node()->AddComponent<CanvasFit>();
  scaler->SetScaleMode(CanvasScaleMode::ScaleWithScreen);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  // Size is the screen divided by the scale: 540 / 0.5 by 960 / 0.5.
  EXPECT_EQ(canvas->GetUiRect()->Size(), (Vec2{1080, 1920}));

  // Laid out in reference units, it lands on screen pixels.
  Image* image = MakeImage(canvas->Node(), "Box", {100, 200, 200, 100});
  // Corner 0 is the lower left and corner 2 the upper right. At scale 0.5 the box from (100, 200)
  // to (300, 300) lands on pixels (50, 100) to (150, 150).
  auto corners = image->GetUiRect()->WorldCorners();
  EXPECT_NEAR(corners[0].x, 50, 1e-3f);
  EXPECT_NEAR(corners[0].y, 100, 1e-3f);
  EXPECT_NEAR(corners[2].x, 150, 1e-3f);
  EXPECT_NEAR(corners[2].y, 150, 1e-3f);
  EXPECT_EQ(canvas->ScreenToCanvasPoint({50, 100}), (Vec2{100, 200}));

  // A new screen shape is followed at the next frame; a full-screen stretch follows it too.
  auto* backdrop = MakeImage(canvas->Node(), "Backdrop", {0, 0, 0, 0})->GetUiRect();
  // Anchored to opposite corners with no size offset, the rectangle is exactly as large as its
  // parent.
  backdrop->SetAnchors({0, 0}, {1, 1});
  backdrop->SetSizeOffset({0, 0});
  Screen::Set(1080, 2340, 440);
  Frames(1);
  // Width decides while the blend is left alone: 1080 / 1080 is 1, whereas fitting the height
  // would give 1.21875.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  EXPECT_EQ(backdrop->Size(), (Vec2{1080, 2340}));
  // The node of an overlay canvas sits at the centre of the screen, in pixels.
  EXPECT_EQ(canvas->Node()->Position(), (Vec3{540, 1170, 0}));
}

TEST_F(CanvasTest, DrawListGoesBottomToTopWithGroupAlpha) {
  Canvas* top = MakeCanvas("Top", 5);
  Canvas* bottom = MakeCanvas("Bottom", -1);  // enabled later, still below
  Image* a = MakeImage(canvas->Node(), "A", {0, 0, 10, 10});
  Image* b = MakeImage(canvas->Node(), "B", {0, 0, 10, 10});
  Image* inner = MakeImage(a->Node(), "Inner", {0, 0, 5, 5});
  Image* hidden = MakeImage(canvas->Node(), "Hidden", {0, 0, 10, 10});
  // Inactive, so it must not appear in the list at all.
  hidden->Node()->SetActive(false);
  Image* onTop = MakeImage(top->Node(), "OnTop", {0, 0, 10, 10});
  Image* below = MakeImage(bottom->Node(), "Below", {0, 0, 10, 10});
  auto* label = world.CreateNode("Label", b->Node())->AddComponent<Text>();
  label->SetText("hi");
  a->Node()->AddComponent<UiGroup>()->SetAlpha(0.5f);
  inner->SetColor({1, 0, 0, 0.5f});

  std::vector<UiDrawItem> items;
  ui.CollectDrawItems(items);
  std::vector<const UiVisual*> order;
  for (const UiDrawItem& item : items) order.push_back(item.graphic);
  // Canvases go by sort order. Within one, a parent comes before its children, and a whole subtree
  // before the next sibling, so Inner is drawn between A and B.
  EXPECT_EQ(order, (std::vector<const UiVisual*>{below, a, inner, b, label, onTop}));
  EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
  // The group on A also covers its children: 0.5 of its own times 0.5 from the group is 0.25.
  EXPECT_FLOAT_EQ(items[2].color.a, 0.25f);
  EXPECT_EQ(items[4].kind, UiDrawKind::Text);
  EXPECT_EQ(items[4].text, label);
}

// A canvas under another canvas is part of it, and stays so after it moves under one; moved out
// again it is a root of its own. World canvases come below overlay ones whatever their order.
TEST_F(CanvasTest, OnlyRootCanvasesAreListedInDrawOrder) {
  Canvas* world3d = MakeCanvas("World", 9);
  world3d->SetRenderMode(CanvasRenderMode::WorldSpace);
  Canvas* high = MakeCanvas("High", 3);
  Canvas* nested = MakeCanvas("Nested", 7);
  // The world canvas comes first despite having the highest order, 9; the others follow in
  // ascending order.
  EXPECT_EQ(ui.CanvasesInDrawOrder(), (std::vector<Canvas*>{world3d, canvas, high, nested}));

  nested->Node()->SetParent(high->Node());
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(ui.CanvasesInDrawOrder(), (std::vector<Canvas*>{world3d, canvas, high}));
  // Deeper, past a node without a canvas, it is still inside.
  SceneNode* holder = world.CreateNode("Holder", canvas->Node());
  nested->Node()->SetParent(holder);
  EXPECT_FALSE(nested->IsRootCanvas());
  // The search starts at the node itself, so it finds the nested canvas and not the one around it.
  // It cannot be used to tell whether a canvas is a root.
  EXPECT_EQ(nested->Node()->GetComponentInParent<Canvas>(), nested);

  nested->Node()->SetParent(nullptr);
  EXPECT_TRUE(nested->IsRootCanvas());
  high->SetEnabled(false);
  // Back at the top level, the nested canvas is listed again without being set up anew, and the
  // disabled one drops out.
  EXPECT_EQ(ui.CanvasesInDrawOrder(), (std::vector<Canvas*>{world3d, canvas, nested}));
}

}  // namespace
