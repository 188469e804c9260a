// The steering finger against the game's real joystick: whatever move the bot asks for is the
// move the joystick reads in the next frame, under a tilted perspective camera like the game's.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Camera.h"
#include "game/bot/FingerDrag.h"
#include "game/core/Joystick.h"
#include "support/TestWorld.h"

namespace {

using Corvane::Bot::FingerDrag;
using Corvane::Core::Joystick;
using Engine::Vec2;
using Engine::Vec3;

class FingerDragTest : public Corvane::Testing::WorldTest {
 protected:
  FingerDragTest() {
    Engine::Screen::Reset();
    Engine::SceneNode* cameraNode = world.CreateNode("Main Camera");
    cameraNode->SetPosition({0, 12, -10});
    cameraNode->SetEulerAngles({50, 0, 0});
    camera = cameraNode->AddComponent<Engine::Camera>();
    camera->isMain = true;

    Engine::SceneNode* ground = world.CreateNode("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxShape>(Vec3{200, 1, 200});

    joystick = world.CreateNode("Joystick")->AddComponent<Joystick>();
    Frames(1);
    joystick->Activate();
  }
  ~FingerDragTest() override { Engine::Screen::Reset(); }

  // One bot frame: ask for the move, let the joystick read it.
  Vec3 DragOnce(const Vec3& move) {
    finger.Drag(*camera, move, 0.0f, nullptr);
    Frames(1);
    return joystick->DirectionNormalized();
  }

  Engine::ScriptedInput& script = Engine::ScriptedInput::Install(world);
  Engine::Camera* camera = nullptr;
  Joystick* joystick = nullptr;
  FingerDrag finger{script};
};

TEST_F(FingerDragTest, TheJoystickReadsTheMoveAskedFor) {
  // The first frame only presses: a new press is no movement.
  EXPECT_FLOAT_EQ(DragOnce({1, 0, 0}).Length(), 0.0f);
  ASSERT_TRUE(finger.IsDown());
  const std::vector<Vec3> moves = {{0.04f, 0, 0}, {0, 0, 0.04f}, {-0.03f, 0, -0.02f}, {0, 0, 0}, {0.5f, 0, 0.5f}};
  for (const Vec3& move : moves) {
    const Vec3 read = DragOnce(move);
    EXPECT_NEAR(read.x, move.x, 1e-3f) << move.x << ", " << move.z;
    EXPECT_NEAR(read.z, move.z, 1e-3f) << move.x << ", " << move.z;
  }
}

TEST_F(FingerDragTest, StartsOverWhenTheFingerRunsOutOfScreen) {
  DragOnce({0, 0, 0});
  // Far more than the screen shows: the finger lifts (no movement read), then presses again.
  EXPECT_FLOAT_EQ(DragOnce({0, 0, 100}).Length(), 0.0f);
  EXPECT_FALSE(finger.IsDown());
  EXPECT_FALSE(script.IsDown());
  DragOnce({0, 0, 0});
  EXPECT_TRUE(finger.IsDown());
  EXPECT_NEAR(DragOnce({0.2f, 0, 0}).x, 0.2f, 1e-3f);
}

TEST_F(FingerDragTest, PressesOnlyWhereNothingBlocks) {
  const Vec2 size = Engine::Input::ScreenSize();
  const Vec2 rest{size.x * FingerDrag::REST_POINT.x, size.y * FingerDrag::REST_POINT.y};
  std::vector<Vec2> asked;
  finger.Drag(*camera, {}, 0.0f, [&](Vec2 p) {
    asked.push_back(p);
    return p.x == rest.x && p.y == rest.y;  // a button sits on the usual spot
  });
  ASSERT_TRUE(finger.IsDown());
  ASSERT_GE(asked.size(), 2u);
  const Vec2 pressed = script.FingerPosition();
  EXPECT_FALSE(pressed.x == rest.x && pressed.y == rest.y);
  EXPECT_EQ(asked.front().x, rest.x);

  // Nowhere free: no press at all.
  finger.Lift();
  Frames(1);
  finger.Drag(*camera, {}, 0.0f, [](Vec2) { return true; });
  EXPECT_FALSE(finger.IsDown());
  EXPECT_FALSE(script.IsDown());
}

TEST(FingerDragGround, FindsTheGroundOnlyBelowTheHorizon) {
  Engine::Screen::Reset();
  Engine::World world;
  auto* camera = world.CreateNode("Camera")->AddComponent<Engine::Camera>();
  camera->Node()->SetPosition({0, 10, 0});
  camera->Node()->SetEulerAngles({30, 0, 0});
  Vec3 ground;
  const Vec2 size = Engine::Input::ScreenSize();
  ASSERT_TRUE(FingerDrag::GroundUnder(*camera, {size.x * 0.5f, size.y * 0.3f}, 0.0f, ground));
  EXPECT_FLOAT_EQ(ground.y, 0.0f);
  const Vec3 back = camera->WorldToScreen(ground);
  EXPECT_NEAR(back.x, size.x * 0.5f, 0.5f);
  EXPECT_NEAR(back.y, size.y * 0.3f, 0.5f);
  // The top of the screen looks above the horizon of a camera tilted only 30 degrees down.
  EXPECT_FALSE(FingerDrag::GroundUnder(*camera, {size.x * 0.5f, size.y}, 0.0f, ground));
}

}  // namespace
