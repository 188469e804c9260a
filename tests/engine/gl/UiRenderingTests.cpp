// The interface as drawn: overlay canvases over the scene and world canvases inside it.
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace Engine;
using Corvane::Testing::ExpectColorNear;
using Corvane::Testing::GlDisplay;
using Corvane::Testing::GlTest;

namespace {

constexpr Rgba PANEL{0.2f, 0.2f, 0.2f, 1.0f};

class UiRenderingTest : public GlTest {
 protected:
  UiRenderingTest() { world.AddSystem<UiSystem>(world); }

  Canvas* MakeCanvas(CanvasRenderMode mode) {
    auto* canvas = world.CreateNode("Canvas")->AddComponent<Canvas>();
    canvas->SetRenderMode(mode);
    return canvas;
  }

  template <class G>
  G* Add(SceneNode* parent, const Rect& r) {
    SceneNode* node = world.CreateNode("Widget", parent);
    auto* graphic = node->AddComponent<G>();
    auto* rt = node->GetComponent<UiRect>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeOffset(r.Size());
    rt->SetAnchorOffset(r.Min());
    return graphic;
  }

  // The share of pixels in a rectangle close to a colour, and the mean x of those pixels.
  struct Coverage {
    int count = 0;
    float meanX = 0.0f;
  };
  Coverage Find(const Rect& r, bool (*match)(const Rgba&)) {
    Coverage c;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (match(At(x, y))) {
          ++c.count;
          c.meanX += static_cast<float>(x);
        }
    if (c.count > 0) c.meanX /= static_cast<float>(c.count);
    return c;
  }
};

TEST_F(UiRenderingTest, OverlayLayoutDrawsImagesFillsAndColouredText) {
  MakeCamera({0, 0, -10}, Rgba::Black());
  Canvas* canvas = MakeCanvas(CanvasRenderMode::ScreenSpaceOverlay);
  auto* panel = canvas->Node()->AddComponent<Image>();
  panel->SetColor(PANEL);

  auto* red = Add<Image>(canvas->Node(), {10, 10, 60, 40});
  red->SetColor({1, 0, 0, 1});
  auto* bar = Add<Image>(canvas->Node(), {10, 100, 100, 40});
  bar->SetColor({0, 1, 0, 1});
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(ImageFillMethod::Horizontal);
  bar->SetFillAmount(0.5f);
  auto* faded = Add<Image>(canvas->Node(), {120, 10, 50, 40});
  faded->SetColor({0, 0, 1, 1});
  faded->Node()->AddComponent<UiGroup>()->SetAlpha(0.0f);

  auto* label = Add<Text>(canvas->Node(), {5, 200, 170, 60});
  label->SetFontSize(30);
  label->SetText("<color=#FF0000>MMM</color><color=#00FF00>MMM</color>");

  Shoot();
  ExpectColorNear(At(40, 30), {1, 0, 0, 1});
  ExpectColorNear(At(30, 120), {0, 1, 0, 1});    // the filled half
  ExpectColorNear(At(90, 120), PANEL);            // the empty half
  ExpectColorNear(At(145, 30), PANEL);            // faded out by its group
  ExpectColorNear(At(175, 315), PANEL);           // the panel fills the screen

  // Each run keeps its colour: red glyphs on the left, green ones to their right.
  const Rect text{5, 200, 170, 60};
  auto reds = Find(text, [](const Rgba& c) { return c.r > 0.7f && c.g < 0.3f; });
  auto greens = Find(text, [](const Rgba& c) { return c.g > 0.7f && c.r < 0.3f; });
  EXPECT_GT(reds.count, 60);
  EXPECT_GT(greens.count, 60);
  EXPECT_LT(reds.meanX, greens.meanX);
  EXPECT_EQ(Renderer().LastFrameStats().drawCalls, 1);  // plain images and text share one draw
}

TEST_F(UiRenderingTest, WorldCanvasesSitInTheSceneBehindNearerObjects) {
  Camera* camera = MakeCamera({0, 0, -10}, Rgba::Black());
  Canvas* canvas = MakeCanvas(CanvasRenderMode::WorldSpace);
  canvas->Node()->SetPosition({0, 0, 5});
  canvas->Node()->SetLocalScale({0.01f, 0.01f, 0.01f});  // a canvas unit is a centimetre
  auto* rt = canvas->GetUiRect();
  rt->SetSizeOffset({400, 400});
  auto* bar = canvas->Node()->AddComponent<Image>();
  bar->SetColor({1, 0, 1, 1});
  MakeMesh(PrimitiveDescription::Box({1, 1, 1}), {1, 0, 0}, MakeMaterial({1, 1, 0, 1}, BlendMode::Opaque, true));

  Shoot();
  ExpectColorNear(At(*camera, {-1, 0, 5}), {1, 0, 1, 1});
  ExpectColorNear(At(*camera, {1, 0, -0.5f}), {1, 1, 0, 1});  // the box in front hides the bar
  ExpectColorNear(At(*camera, {-2.5f, 0, 5}), Rgba::Black()); // past the bar's edge
}

}  // namespace
