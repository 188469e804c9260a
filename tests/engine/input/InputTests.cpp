/*
 * Feeds scripted touches, keys and mouse events into a test world and checks what game code reads
 * from them. The events wait in the script until a frame runs; the input system then folds them
 * into the one state object that the fixture holds by reference. Edges such as Began or key down
 * last a single frame, so the number of frames between two checks matters. The last test reads the
 * same data through the static facade, which follows the current world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

class InputTest : public WorldTest {
 protected:
  // Members are set up in declaration order, so the script is in place before the state is
  // fetched. A world takes one script: a second Install throws.
  ScriptedInput& script = ScriptedInput::Install(world);
  const InputState& state = world.GetSystem<InputSystem>()->State();

  void Frame() { Frames(1); }
  // EXPECT_EQ reports a wrong count but does not stop, so the touch is still fetched afterwards.
  const Touch& Only() {
    EXPECT_EQ(state.TouchCount(), 1);
    return state.GetTouch(0);
  }
};

TEST_F(InputTest, FingerGoesThroughBeganMovedStationaryEnded) {
  script.Press({100, 200});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Began);
  EXPECT_EQ(Only().position, (Vec2{100, 200}));
  EXPECT_EQ(Only().deltaPosition, Vec2{});

  // The delta is new minus old position: 130 - 100 = 30 and 180 - 200 = -20.
  script.MoveTo({130, 180});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Moved);
  EXPECT_EQ(Only().deltaPosition, (Vec2{30, -20}));

  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Stationary);
  EXPECT_EQ(Only().deltaPosition, Vec2{});

  // Moving away and back within one frame is no movement for that frame.
  script.MoveTo({150, 180});
  script.MoveTo({130, 180});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Stationary);

  // A release carries no position, so the ended touch keeps its last one. It stays listed for this
  // frame and is gone in the next.
  script.Release();
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Ended);
  EXPECT_EQ(Only().position, (Vec2{130, 180}));

  Frame();
  EXPECT_EQ(state.TouchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  // A touch shows one phase per frame. The move is folded into Began, giving x = 12 rather than
  // 10, and the release waits for the following frame.
  script.Press({10, 10});
  script.MoveTo({12, 10});
  script.Release();
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Began);
  EXPECT_EQ(Only().position, (Vec2{12, 10}));
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(state.TouchCount(), 0);

  // The same finger pressed again in the frame its carried-over release lands: that frame
  // ends the old touch, the next one begins the new touch.
  script.Tap({50, 50});
  Frame();
  // The script accepts this press because Tap has already lifted its finger, even though the state
  // still shows the touch as down.
  script.Press({60, 60});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Ended);
  EXPECT_EQ(Only().position, (Vec2{50, 50}));
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Began);
  EXPECT_EQ(Only().position, (Vec2{60, 60}));
}

TEST_F(InputTest, FingersKeepTheOrderTheyTouchedDownIn) {
  // The higher id goes down first, so sorting by id would fail here.
  script.Press({1, 1}, 7);
  Frame();
  script.Press({2, 2}, 3);
  script.MoveBy({5, 0}, 7);
  Frame();
  ASSERT_EQ(state.TouchCount(), 2);
  EXPECT_EQ(state.GetTouch(0).fingerId, 7);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(state.GetTouch(1).fingerId, 3);
  EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(state.PointerPosition(), (Vec2{6, 1}));  // the pointer is the first finger

  script.Cancel(7);
  Frame();
  EXPECT_EQ(state.FindTouch(7)->phase, TouchPhase::Canceled);
  EXPECT_EQ(state.FindTouch(3)->phase, TouchPhase::Stationary);
  // The canceled touch is dropped after its one frame, and finger 3 moves from index 1 to index 0.
  Frame();
  ASSERT_EQ(state.TouchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).fingerId, 3);
  EXPECT_THROW(state.GetTouch(1), IndexOutOfRangeError);
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  struct Expect {
    bool held, down, up;
  };
  auto check = [&](Expect e) {
    EXPECT_EQ(state.GetKey(KeyboardKey::U), e.held);
    EXPECT_EQ(state.GetKeyDown(KeyboardKey::U), e.down);
    EXPECT_EQ(state.GetKeyUp(KeyboardKey::U), e.up);
  };
  script.KeyDown(KeyboardKey::U);
  Frame();
  check({true, true, false});
  script.KeyDown(KeyboardKey::U);  // auto-repeat of a held key
  Frame();
  check({true, false, false});
  EXPECT_FALSE(state.GetKey(KeyboardKey::Escape));
  script.KeyUp(KeyboardKey::U);
  Frame();
  check({false, false, true});
  Frame();
  check({false, false, false});

  // Pressed and released between two frames: down in one frame, up in the next.
  script.KeyDown(KeyboardKey::U);
  // The release is held back a frame, so the key reads as held although it is already up.
  script.KeyUp(KeyboardKey::U);
  Frame();
  check({true, true, false});
  Frame();
  check({false, false, true});
}

TEST_F(InputTest, MouseActsAsAFingerUnlessTurnedOff) {
  script.MouseMove({300, 400});
  script.MouseDown();
  Frame();
  ASSERT_EQ(state.TouchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).fingerId, Input::MOUSE_POINTER_ID);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(state.GetPointerDown());
  EXPECT_TRUE(state.GetMouseButtonDown(0));

  script.MouseMove({310, 400});
  Frame();
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(state.GetTouch(0).deltaPosition, (Vec2{10, 0}));

  // Turning emulation off cancels the mouse's finger; the pointer then reads the button.
  world.GetSystem<InputSystem>()->SetMouseAsTouch(false);
  Frame();
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Canceled);
  // The button is still down here, yet no new finger appears.
  Frame();
  EXPECT_EQ(state.TouchCount(), 0);
  EXPECT_TRUE(state.GetPointer());
  EXPECT_EQ(state.PointerPosition(), (Vec2{310, 400}));
  script.MouseUp();
  Frame();
  EXPECT_TRUE(state.GetPointerUp());
  EXPECT_FALSE(state.GetMouseButton(0));
  EXPECT_EQ(state.TouchCount(), 0);
}

TEST_F(InputTest, PointerStaysWhereTheLastFingerLeftUntilTheMouseMoves) {
  script.Tap({80, 90});
  // One frame for Began, one for Ended and one with no touch left.
  Frames(3);
  EXPECT_EQ(state.TouchCount(), 0);
  EXPECT_EQ(state.PointerPosition(), (Vec2{80, 90}));
  EXPECT_FALSE(state.GetPointer());
  script.MouseMove({5, 6});
  Frame();
  EXPECT_EQ(state.PointerPosition(), (Vec2{5, 6}));
  EXPECT_EQ(state.PointerId(), Input::MOUSE_POINTER_ID);
}

TEST_F(InputTest, LosingFocusCancelsFingersAndReleasesKeys) {
  script.Press({1, 1});
  script.KeyDown(KeyboardKey::Space);
  Frame();
  // Focus loss ends a touch as Canceled, not Ended, so game code can tell it from a real release.
  // Keys get a normal up edge.
  script.LoseFocus();
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Canceled);
  EXPECT_TRUE(state.GetKeyUp(KeyboardKey::Space));
  EXPECT_FALSE(state.AnyKey());
}

TEST_F(InputTest, ScriptRejectsFingersThatAreNotInTheRightState) {
  EXPECT_THROW(script.MoveTo({1, 1}), InvalidOperationError);
  EXPECT_THROW(script.Release(), InvalidOperationError);
  script.Press({1, 1});
  // No frame has run since the first press, so the script must track its fingers itself and throw
  // at the call.
  EXPECT_THROW(script.Press({2, 2}), InvalidOperationError);
  EXPECT_THROW(ScriptedInput::Install(world), InvalidOperationError);
}

TEST_F(InputTest, FacadeReadsTheCurrentWorldAndUpdatesOncePerFrame) {
  script.Press({4, 5});
  script.KeyDown(KeyboardKey::A);
  Frame();
  // Another system asking for an update later in the same frame must not clear the edges.
  world.GetSystem<InputSystem>()->Update();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{4, 5}));
  EXPECT_TRUE(Input::GetKeyDown(KeyboardKey::A));

  // Without an input system the facade answers zero and false instead of throwing.
  World other;  // the newest world is current and has no input system
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyboardKey::A));
  // The first world kept its state meanwhile, so the key is still held.
  world.MakeCurrent();
  EXPECT_TRUE(Input::GetKey(KeyboardKey::A));
}

}  // namespace
