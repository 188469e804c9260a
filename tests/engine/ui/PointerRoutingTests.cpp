/*
 * Drives scripted taps, drags and mouse clicks through the UI system and checks which nodes hear
 * of them. Each button made by the fixture carries a recorder, and recorder and button both write
 * into one shared log, so an expected list pins the receiver and the order of events together. A
 * test builds rectangles on the canvas, taps a point, steps frames and then takes the log, which
 * empties it for the next step. The cases cover stacking, blocking, interactability, drags,
 * bubbling, canvas order and picking through the camera.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/PointerEvents.h"
#include "UiFixture.h"

using namespace Engine;
using Corvane::Testing::UiTest;

namespace {

// Writes "<name>.down", ".up", ".click" to a shared log.
class PointerRecorder : public Component, public IPressReceiver, public IReleaseReceiver, public ITapReceiver {
 public:
  // The log is held by reference, so recorders on different nodes write into one vector and their
  // relative order shows. The vector has to outlive the recorder.
  PointerRecorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnPress(const PointerPress&) override { log_.push_back(name_ + ".down"); }
  void OnRelease(const PointerPress&) override { log_.push_back(name_ + ".up"); }
  void OnTap(const PointerPress& d) override {
    log_.push_back(name_ + ".click");
    // Kept as a copy so a test can compare the press point with the release point after the tap is
    // over.
    lastClick = d;
  }
  PointerPress lastClick;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class PointerRoutingTest : public UiTest {
 protected:
  std::vector<std::string> log;

  // A clickable square: an image with a recorder and a button on it.
  Button* MakeButton(SceneNode* parent, const std::string& name, Rect r) {
    Image* image = MakeImage(parent, name, r);
    // The recorder and the button share one node and both get the tap. The expected logs list
    // ".click" before ".OnClick", with the recorder added first.
    image->Node()->AddComponent<PointerRecorder>(log, name);
    auto* button = image->Node()->AddComponent<Button>();
    // The name is captured by value because the subscription outlives this call, while the
    // parameter is only a reference.
    button->OnClick.Subscribe([this, name] { log.push_back(name + ".OnClick"); });
    return button;
  }
  // Leaves the log empty, so the next expectation sees only what happened since this one.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  using Log = std::vector<std::string>;
};

TEST_F(PointerRoutingTest, TheLaterSiblingIsOnTop) {
  Button* a = MakeButton(canvas->Node(), "A", {100, 100, 200, 200});
  MakeButton(canvas->Node(), "B", {200, 200, 200, 200});
  // A covers 100 to 300 and B 200 to 400 on both axes, so this point lies in the overlap and only
  // sibling order can decide.
  Tap({250, 250});
  EXPECT_EQ(TakeLog(), (Log{"B.down", "B.up", "B.click", "B.OnClick"}));
  Tap({150, 150});  // only A there
  EXPECT_EQ(TakeLog(), (Log{"A.down", "A.up", "A.click", "A.OnClick"}));
  // The canvas has two children, so index 1 makes A the last one and puts it over B. The same tap
  // as before now goes to A.
  a->Node()->SetSiblingIndex(1);
  Tap({250, 250});
  EXPECT_EQ(TakeLog(), (Log{"A.down", "A.up", "A.click", "A.OnClick"}));
  Tap({900, 900});  // nothing there
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(PointerRoutingTest, WhatLiesAboveDecidesWhetherTheButtonIsReached) {
  // One way to alter the cover, and whether a tap then gets through to the button under it.
  struct Case {
    const char* name;
    std::function<void(Image& cover)> setup;
    bool reachesButton;
  };
  const Case cases[] = {
      {"an image above blocks", [](Image&) {}, false},
      {"an inactive image does not", [](Image& c) { c.Node()->SetActive(false); }, true},
      {"a disabled image does not", [](Image& c) { c.SetEnabled(false); }, true},
      {"an image that is no raycast target does not", [](Image& c) { c.SetReceivesPointer(false); }, true},
      {"a group that lets rays through does not", [](Image& c) { c.Node()->AddComponent<UiGroup>()->SetBlocksPointer(false); }, true},
      {"an invisible but enabled image blocks", [](Image& c) { c.SetColor(Rgba::Clear()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Button* button = MakeButton(canvas->Node(), "Button", {100, 100, 200, 200});
    // Fills the 1080 x 1920 screen and is created after the button, so it lies on top. It has no
    // recorder, which is why a blocked tap shows as an empty log.
    Image* cover = MakeImage(canvas->Node(), "Cover", {0, 0, 1080, 1920});
    c.setup(*cover);
    Tap({150, 150});
    EXPECT_EQ(TakeLog(), c.reachesButton ? (Log{"Button.down", "Button.up", "Button.click", "Button.OnClick"}) : Log{});
    // Both nodes go before the next case, so the canvas holds just that case's own pair.
    world.DestroyNow(button->Node());
    world.DestroyNow(cover->Node());
  }
}

TEST_F(PointerRoutingTest, NonInteractableButtonsTakeThePressButDoNotClick) {
  Button* below = MakeButton(canvas->Node(), "Below", {100, 100, 200, 200});
  Button* above = MakeButton(canvas->Node(), "Above", {100, 100, 200, 200});
  // Switching interaction off silences OnClick only. The button still takes the pointer, so the
  // press does not fall through to Below, which has the same rectangle.
  above->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(TakeLog(), (Log{"Above.down", "Above.up", "Above.click"}));  // no OnClick, and Below stays untouched

  above->SetInteractable(true);
  // The button's own flag is on again, but the group on its node switches it off. IsInteractable
  // answers for both together, so it is false here.
  above->Node()->AddComponent<UiGroup>()->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(TakeLog(), (Log{"Above.down", "Above.up", "Above.click"}));
  EXPECT_FALSE(above->IsInteractable());
  EXPECT_TRUE(below->IsInteractable());
}

TEST_F(PointerRoutingTest, AClickNeedsTheReleaseOnTheSameTarget) {
  Button* a = MakeButton(canvas->Node(), "A", {0, 0, 100, 100});
  MakeButton(canvas->Node(), "B", {200, 0, 100, 100});

  // Each step gets a frame of its own, so press, move and release are handled one after another
  // and not merged into one update.
  script.Press({50, 50});
  Frames(1);
  EXPECT_TRUE(a->IsPressed());
  // This point is inside B, which spans 200 to 300 in x. B gets neither an up nor a click, because
  // the press did not begin on it.
  script.MoveTo({250, 50});
  Frames(1);
  script.Release();
  Frames(1);
  EXPECT_FALSE(a->IsPressed());
  EXPECT_EQ(TakeLog(), (Log{"A.down", "A.up"}));  // up goes to the pressed target, no click anywhere

  // Leaving and coming back before the release still clicks.
  script.Press({50, 50});
  Frames(1);
  script.MoveTo({250, 50});
  Frames(1);
  // Inside A again but away from the press point, so the two positions kept in lastClick can be
  // told apart below.
  script.MoveTo({60, 40});
  Frames(1);
  script.Release();
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"A.down", "A.up", "A.click", "A.OnClick"}));
  EXPECT_EQ(a->Node()->GetComponent<PointerRecorder>()->lastClick.pressPosition, (Vec2{50, 50}));
  EXPECT_EQ(a->Node()->GetComponent<PointerRecorder>()->lastClick.position, (Vec2{60, 40}));

  // A canceled touch lifts without a click.
  script.Press({50, 50});
  Frames(1);
  // The finger is still over A here, so it is the cancel and not the position that withholds the
  // click.
  script.Cancel();
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"A.down", "A.up"}));
}

TEST_F(PointerRoutingTest, EventsBubbleToTheFirstNodeThatHandlesThem) {
  Button* button = MakeButton(canvas->Node(), "Button", {0, 0, 300, 300});
  // The icon covers 10 to 60 inside the button, so a tap at 20, 20 hits the icon first. It has no
  // handler yet, and the events climb to its parent.
  Image* icon = MakeImage(button->Node(), "Icon", {10, 10, 50, 50});
  Tap({20, 20});
  EXPECT_EQ(TakeLog(), (Log{"Button.down", "Button.up", "Button.click", "Button.OnClick"}));

  // A handler on the icon itself takes the events first; the button is not told.
  icon->Node()->AddComponent<PointerRecorder>(log, "Icon");
  Tap({20, 20});
  EXPECT_EQ(TakeLog(), (Log{"Icon.down", "Icon.up", "Icon.click"}));
}

TEST_F(PointerRoutingTest, HigherSortOrderCanvasesAreOnTop) {
  // The fixture's canvas has sort order 0, so the three canvases stand at 10, 0 and -10. Their
  // buttons share one rectangle, which leaves sort order as the only difference.
  Canvas* front = MakeCanvas("Front", 10);
  MakeButton(front->Node(), "Front", {0, 0, 100, 100});
  Canvas* back = MakeCanvas("Back", -10);  // enabled last, still below
  MakeButton(back->Node(), "Back", {0, 0, 100, 100});
  MakeButton(canvas->Node(), "Middle", {0, 0, 100, 100});
  Tap({50, 50});
  EXPECT_EQ(TakeLog(), (Log{"Front.down", "Front.up", "Front.click", "Front.OnClick"}));
  // A disabled canvas drops out of picking, and the next one down at order 0 takes the tap.
  front->SetEnabled(false);
  Tap({50, 50});
  EXPECT_EQ(TakeLog(), (Log{"Middle.down", "Middle.up", "Middle.click", "Middle.OnClick"}));
  // Equal sort orders: the canvas enabled later is on top.
  back->SetSortOrder(0);
  // Switching Back off and on makes it the most recently enabled of the two canvases that now
  // share order 0.
  back->SetEnabled(false);
  back->SetEnabled(true);
  Tap({50, 50});
  EXPECT_EQ(TakeLog(), (Log{"Back.down", "Back.up", "Back.click", "Back.OnClick"}));
}

TEST_F(PointerRoutingTest, WorldCanvasesArePickedThroughTheMainCamera) {
  auto* camera = world.CreateNode("Camera")->AddComponent<Camera>();
  camera->isMain = true;
  // A 1 x 1 panel 10 units ahead of the camera, facing it.
  Canvas* panel = MakeCanvas("HealthBar");
  panel->SetRenderMode(CanvasRenderMode::WorldSpace);
  panel->GetUiRect()->SetSizeOffset({100, 100});
  panel->Node()->SetPosition({0, 0, 10});
  // 100 units times 0.01 gives the panel its side of 1 world unit.
  panel->Node()->SetLocalScale({0.01f, 0.01f, 0.01f});
  Button* inWorld = MakeButton(panel->Node(), "InWorld", {0, 0, 0, 0});
  // The zero rectangle left a size offset of 0, so anchors at opposite corners stretch the button
  // over the whole panel.
  inWorld->Node()->GetComponent<UiRect>()->SetAnchors({0, 0}, {1, 1});

  // The centre of the 1080 x 1920 screen, where the camera looks straight at the panel. The
  // distance of 10 is the panel's z, and a point near the screen corner misses it.
  auto hit = ui.Raycast({540, 960});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->graphic->Node(), inWorld->Node());
  EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
  EXPECT_FALSE(ui.Raycast({20, 20}).has_value());
  Tap({540, 960});
  EXPECT_EQ(TakeLog(), (Log{"InWorld.down", "InWorld.up", "InWorld.click", "InWorld.OnClick"}));

  // Behind the camera nothing is hit; an overlay canvas is always above the world.
  panel->Node()->SetPosition({0, 0, -10});
  EXPECT_FALSE(ui.Raycast({540, 960}).has_value());
  panel->Node()->SetPosition({0, 0, 10});
  // Covers 500 to 600 by 900 to 1000, so the tap point is over this button and the world panel at
  // once.
  MakeButton(canvas->Node(), "Overlay", {500, 900, 100, 100});
  Tap({540, 960});
  EXPECT_EQ(TakeLog(), (Log{"Overlay.down", "Overlay.up", "Overlay.click", "Overlay.OnClick"}));
}

TEST_F(PointerRoutingTest, TheMouseClicksWhenItIsNotActingAsAFinger) {
  MakeButton(canvas->Node(), "A", {0, 0, 100, 100});
  // With touch emulation off, the click has to come through the mouse's own handling and must
  // produce the same four events as a finger.
  world.GetSystem<InputSystem>()->SetMouseAsTouch(false);
  script.MouseMove({50, 50});
  script.MouseDown();
  Frames(1);
  script.MouseUp();
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"A.down", "A.up", "A.click", "A.OnClick"}));
}

}  // namespace
