// The SDL input back end turns SDL's events into the engine's, fed here by hand (no display
// needed), through the same input state game code reads.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/platform/sdl/SdlInputBackend.h"

using namespace Engine;

namespace {

// Builds SDL events by hand, passes them through the back end and checks what InputState then
// reports for the mouse, fingers, keys and loss of focus. One call to Frame stands for one game
// frame: the back end queues what it translates, Poll hands the queue over and BeginFrame turns it
// into phases and button states. Phases depend on what earlier frames held, so the Frame calls
// within a test must keep their order. Each test gets its own back end and state.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// Coordinates are fractions of the window measured from its top left corner, unlike the mouse's
// points. All fingers share one touchId, so only fingerId tells them apart.
SDL_Event TouchFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A non-zero repeat marks a key-down sent again because the key is still held.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

class SdlInputBackendTest : public ::testing::Test {
 protected:
  // A high-density window: 270 x 480 points drawn at 540 x 960 pixels.
  SdlInputBackendTest() { backend.SetViewport(270, 480, 540, 960); }

  // An empty list still advances the state by a frame, which is how a Moved touch settles to
  // Stationary and an Ended one disappears.
  void Frame(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) backend.HandleEvent(e);
    std::vector<InputEvent> polled;
    backend.Poll(polled);
    state.BeginFrame(polled);
  }

  SdlInputBackend backend;
  InputState state;
};

TEST_F(SdlInputBackendTest, TheMouseIsTheFirstFingerInScreenPixels) {
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)});
  ASSERT_EQ(state.TouchCount(), 1);
  EXPECT_EQ(state.GetTouch(0).fingerId, InputState::MOUSE_POINTER_ID);
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
  // Point (10, 20) from the top is the pixel square (20..22, 938..940) from the bottom.
  EXPECT_EQ(state.GetTouch(0).position, (Vec2{21, 919}));

  // Two points to the right are four pixels, at 540 / 270 = 2 pixels per point.
  Frame({MouseMotion(12, 20)});
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(state.GetTouch(0).deltaPosition, (Vec2{4, 0}));
  Frame({});
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Stationary);
  Frame({MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 20)});
  EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
  Frame({});
  EXPECT_EQ(state.TouchCount(), 0);

  // Other buttons are buttons, not fingers.
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 9, 5, 5)});
  // SDL numbers the right button 3; the engine's index for it is 1.
  EXPECT_TRUE(state.GetMouseButtonDown(1));
  EXPECT_EQ(state.TouchCount(), 0);
}

TEST_F(SdlInputBackendTest, TouchesAreNumberedFingersAndTheirMadeUpMouseEventsAreDropped) {
  // The mouse event lies exactly on the first finger (0.5 * 270 = 135, 0.25 * 480 = 120), as SDL's
  // own imitation would; let through, it would count as a third touch.
  Frame({TouchFinger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f), TouchFinger(SDL_FINGERDOWN, 1002, 0.0f, 1.0f),
         MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 135, 120, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(state.TouchCount(), 2);
  EXPECT_EQ(state.GetTouch(0).fingerId, 0);
  // The y axis is flipped to count from the bottom: 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720.
  EXPECT_EQ(state.GetTouch(0).position, (Vec2{270, 720}));
  EXPECT_EQ(state.GetTouch(1).fingerId, 1);
  EXPECT_EQ(state.GetTouch(1).position, (Vec2{0, 0}));
  EXPECT_FALSE(state.GetMouseButton(0));

  // Lifting finger 0 frees its number for the next finger; a stray finger is ignored.
  Frame({TouchFinger(SDL_FINGERUP, 1001, 0.5f, 0.25f), TouchFinger(SDL_FINGERMOTION, 4242, 0.1f, 0.1f)});
  Frame({TouchFinger(SDL_FINGERDOWN, 1003, 0.25f, 0.5f)});
  ASSERT_EQ(state.TouchCount(), 2);
  const Touch* reused = state.FindTouch(0);
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->phase, TouchPhase::Began);
  EXPECT_EQ(reused->position, (Vec2{135, 480}));
}

TEST_F(SdlInputBackendTest, KeysPassThroughWithoutRepeatsAndLosingFocusReleasesAll) {
  Frame({KeyEvent(SDL_KEYDOWN, SDLK_u), KeyEvent(SDL_KEYDOWN, SDLK_u, 1)});
  EXPECT_TRUE(state.GetKeyDown(KeyboardKey::U));
  // Handed over without Frame, so the queue can be inspected before Poll empties it.
  backend.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_u, 1));
  EXPECT_EQ(backend.PendingCount(), 0);

  // U is still held from the first frame, so a key, the mouse and a finger are all down when focus
  // goes.
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), TouchFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Frame({focus});
  EXPECT_TRUE(state.GetKeyUp(KeyboardKey::U));
  for (const Touch& t : state.Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
  // The canceled finger's later events are not reported.
  backend.HandleEvent(TouchFinger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  EXPECT_EQ(backend.PendingCount(), 0);
  // Canceled touches are reported for one frame and then dropped.
  Frame({});
  EXPECT_EQ(state.TouchCount(), 0);
}

}  // namespace
