// Finding where to tap a button: the point must be one where a real press reaches that very
// button, so the tests tap there and count the clicks.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UiFixture.h"
#include "game/bot/ButtonFinder.h"

namespace {

using Corvane::Bot::ButtonFinder;
using Engine::Rect;
using Engine::Vec2;

// Holds one button on a canvas and counts its clicks, so a test can compare the point ButtonFinder
// returns with what a real tap there does. The button and the click counter are public because the
// arrange functions and the test bodies work on them directly.
class ButtonFinderTest : public Corvane::Testing::UiTest {
 public:
  // The case table arranges the scene from outside the fixture.
  using UiTest::canvas;
  using UiTest::MakeImage;
  using UiTest::Place;

 protected:
  ButtonFinderTest() {
    Engine::SceneNode* node = world.CreateNode("Start", canvas->Node());
    node->AddComponent<Engine::Image>();
    Place(node, BUTTON);
    button = node->AddComponent<Engine::Button>();
    // Counting instead of setting a flag lets a test tell exactly one click from a double one.
    button->OnClick.Subscribe([this] { ++clicks; });
  }


 public:
  // 400 x 200 with its lower-left corner at (300, 500).
  static constexpr Rect BUTTON{300, 500, 400, 200};
  Engine::Button* button = nullptr;
  int clicks = 0;
};

// One row of the case table: arrange changes the fixture's scene before the search, and reachable
// says whether a tap point must then exist.
struct Setup {
  std::string name;
  std::function<void(ButtonFinderTest&)> arrange;
  bool reachable;
};

class ButtonFinderCases : public ButtonFinderTest, public ::testing::WithParamInterface<Setup> {};

// Unreachable rows end once the missing point is confirmed. For the others, the point must lie in
// the button's rectangle, resolve to the button's own node and give exactly one click when tapped.
TEST_P(ButtonFinderCases, TapsOnlyWhereAPressReachesTheButton) {
  GetParam().arrange(*this);
  Frames(1);
  const std::optional<Vec2> point = ButtonFinder::TapPoint(ui, button);
  ASSERT_EQ(point.has_value(), GetParam().reachable);
  if (!point) return;
  EXPECT_TRUE(BUTTON.Contains(*point));
  EXPECT_EQ(ButtonFinder::ClickTargetAt(ui, *point), button->Node());
  Tap(*point);
  EXPECT_EQ(clicks, 1);
}

// In the left-half row the cover spans x 250 to 510 and y 450 to 750, so it hides the button's
// centre (500, 600) and leaves only x 510 to 700 free: trying the centre alone would fail.
const std::vector<Setup> SETUPS = {
    {"plain", [](ButtonFinderTest&) {}, true},
    {"its own label over the centre",
     [](ButtonFinderTest& t) { t.MakeImage(t.button->Node(), "Label", {150, 50, 100, 100}); }, true},
    {"left half covered",
     [](ButtonFinderTest& t) { t.MakeImage(t.canvas->Node(), "Cover", {250, 450, 260, 300}); }, true},
    {"covered by a picture that lets the pointer through",
     [](ButtonFinderTest& t) { t.MakeImage(t.canvas->Node(), "Glass", {0, 0, 1080, 1920})->SetReceivesPointer(false); },
     true},
    {"covered whole", [](ButtonFinderTest& t) { t.MakeImage(t.canvas->Node(), "Panel", {0, 0, 1080, 1920}); }, false},
    {"not interactable", [](ButtonFinderTest& t) { t.button->SetInteractable(false); }, false},
    {"hidden", [](ButtonFinderTest& t) { t.button->Node()->SetActive(false); }, false},
    {"off the screen", [](ButtonFinderTest& t) { ButtonFinderTest::Place(t.button->Node(), {1200, 500, 400, 200}); }, false},
};

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonFinderCases, ::testing::ValuesIn(SETUPS),
                         [](const ::testing::TestParamInfo<Setup>& info) {
                           // GoogleTest allows only letters, digits and underscores here, so "left
                           // half covered" becomes "left_half_covered"; row names must stay
                           // distinct after this replacement.
                           std::string name;
                           for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST_F(ButtonFinderTest, KnowsWhereControlsAre) {
  Frames(1);
  // (500, 600) is the button's centre, while (100, 100) lies outside it.
  EXPECT_TRUE(ButtonFinder::IsOverControl(ui, {500, 600}));
  EXPECT_FALSE(ButtonFinder::IsOverControl(ui, {100, 100}));
  // A plain picture takes the pointer but is no control.
  MakeImage(canvas->Node(), "Backdrop", {0, 0, 200, 200});
  Frames(1);
  EXPECT_FALSE(ButtonFinder::IsOverControl(ui, {100, 100}));
  EXPECT_EQ(ButtonFinder::TapPoint(ui, nullptr), std::nullopt);
}

}  // namespace
