#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/Joystick.h"
#include "game/debug/DeveloperOptions.h"
#include "support/TestWorld.h"
#include "ZoneTestSupport.h"

namespace {

using Corvane::Core::Joystick;
using Corvane::Debug::DeveloperOptions;
using Engine::Vec2;
using Engine::Vec3;

constexpr int GROUND_LAYER = 10;
constexpr int OTHER_LAYER = 11;
// The test camera looks straight down from (0, 10, 0) with an orthographic half height of 5
// units over the 960 pixels above the screen's centre.
constexpr float PIXELS_PER_UNIT = 960.0f / 5.0f;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class JoystickTest : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override {
    Engine::Screen::Reset();
    Engine::Assets::SetRootDirectory(Corvane::Testing::ZoneDataDir());
    script = &Engine::ScriptedInput::Install(world);

    Engine::SceneNode* cameraNode = world.CreateNode("Main Camera");
    cameraNode->SetPosition({0, 10, 0});
    cameraNode->SetEulerAngles({90, 0, 0});
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camera->isMain = true;

    // Ground under the lower half of the screen (z -5..0); the upper half is over something
    // that is not ground.
    AddSlab("Ground", GROUND_LAYER, {0, -0.5f, -2.5f});
    AddSlab("Rocks", OTHER_LAYER, {0, -0.5f, 2.5f});
  }
  void TearDown() override {
    DeveloperOptions::Uninstall();
    Engine::Screen::Reset();
  }

  void AddSlab(const char* name, int layer, const Vec3& center) {
    Engine::SceneNode* node = world.CreateNode(name);
    node->SetLayer(layer);
    node->SetPosition(center);
    node->AddComponent<Engine::BoxShape>(Vec3{20, 1, 5});
  }

  Joystick* Load(const char* path = "Core/Joystick") {
    Joystick* joystick = Engine::Assets::LoadTemplate(path)->Instantiate()->GetComponent<Joystick>();
    Frames(1);
    return joystick;
  }
  // The screen point above a ground point (x, z).
  static Vec2 Over(float x, float z) { return {540.0f + x * PIXELS_PER_UNIT, 960.0f + z * PIXELS_PER_UNIT}; }

  Engine::ScriptedInput* script = nullptr;
};

struct DragCase {
  float multiplexer;  // 0: no developer options
  Vec3 direction;
};

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, FrameToFrameGroundMovementTimesTheMultiplexer) {
  if (GetParam().multiplexer > 0) DeveloperOptions::Install().SetJoystickMultiplexer(GetParam().multiplexer);
  Joystick* joystick = Load();
  joystick->Activate();

  script->Press(Over(0.5f, -2));
  Frames(1);
  ExpectNear(joystick->DirectionNormalized(), {0, 0, 0});
  script->MoveTo(Over(0.8f, -2.2f));
  Frames(1);
  ExpectNear(joystick->DirectionNormalized(), GetParam().direction);
  // A resting finger over a still camera: no movement.
  Frames(1);
  ExpectNear(joystick->DirectionNormalized(), {0, 0, 0});
  script->MoveTo(Over(0.2f, -1.2f));
  Frames(1);
  EXPECT_GT(joystick->DirectionNormalized().Length(), 0.0f);
  script->Release();
  Frames(1);
  ExpectNear(joystick->DirectionNormalized(), {0, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Multiplexers, JoystickDragTest,
                         ::testing::Values(DragCase{0, {0.3f, 0, -0.2f}}, DragCase{100, {0.3f, 0, -0.2f}},
                                           DragCase{200, {0.6f, 0, -0.4f}}),
                         [](const auto& info) {
                           return info.param.multiplexer > 0 ? "Multiplexer" + std::to_string(static_cast<int>(info.param.multiplexer))
                                                             : std::string("NoDeveloperOptions");
                         });

TEST_F(JoystickTest, NoTouchGivesZeroWhateverCameBefore) {
  Joystick* joystick = Load();
  joystick->Activate();
  script->Press(Over(0, -1));
  Frames(1);
  script->MoveTo(Over(1, -2));
  Frames(1);
  ASSERT_GT(joystick->DirectionNormalized().Length(), 0.0f);
  // Lifted between frames: the direction is gone in the frame that has no touch at all.
  script->Release();
  Frames(2);
  ExpectNear(joystick->DirectionNormalized(), {0, 0, 0});
}

TEST_F(JoystickTest, PointerOffTheGroundKeepsTheLastGroundPoint) {
  Joystick* joystick = Load();
  joystick->Activate();
  script->Press(Over(0, -1));
  Frames(1);
  // Over the rocks: their layer is not in the mask, so the ray finds no ground.
  script->MoveTo(Over(1, 2));
  Frames(1);
  ExpectNear(joystick->DirectionNormalized(), {0, 0, 0});
  script->MoveTo(Over(-1, 3));
  Frames(1);
  ExpectNear(joystick->DirectionNormalized(), {0, 0, 0});
  // Back on the ground: the movement counts from the last point that was on it.
  script->MoveTo(Over(0.5f, -2));
  Frames(1);
  ExpectNear(joystick->DirectionNormalized(), {0.5f, 0, -1});
}

TEST_F(JoystickTest, StartMoveIsRaisedOnceInTheJoysticksLifetime) {
  Joystick* joystick = Load();
  int raised = 0;
  joystick->StartMove.Subscribe([&] { ++raised; });

  // Inactive outside a level: dragging does nothing.
  script->Press(Over(0, -1));
  Frames(1);
  script->MoveTo(Over(1, -2));
  Frames(1);
  ExpectNear(joystick->DirectionNormalized(), {0, 0, 0});
  script->Release();
  Frames(1);

  joystick->Activate();
  // A tap and a finger that rests are no movement.
  script->Tap(Over(0.5f, -1));
  Frames(2);
  script->Press(Over(0.5f, -1));
  Frames(3);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(joystick->InMotion());
  // A trembling finger steers a little but is no drag yet: 0.1 of the 0.15 a first drag needs.
  script->MoveTo(Over(0.55f, -1));
  Frames(1);
  script->MoveTo(Over(0.5f, -1));
  Frames(1);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(joystick->InMotion());
  ASSERT_FLOAT_EQ(joystick->StartMoveDistance(), 0.15f);
  // A new press starts counting afresh.
  script->Release();
  Frames(1);
  script->Press(Over(0.5f, -1));
  Frames(1);
  script->MoveTo(Over(0.6f, -1));
  Frames(1);
  EXPECT_EQ(raised, 0);

  script->MoveTo(Over(0.7f, -1));
  Frames(1);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(joystick->InMotion());
  script->MoveTo(Over(0.9f, -1.5f));
  Frames(1);
  script->Release();
  Frames(1);

  // The next level.
  joystick->Deactivate();
  ExpectNear(joystick->DirectionNormalized(), {0, 0, 0});
  joystick->Activate();
  script->Press(Over(0, -1));
  Frames(1);
  script->MoveTo(Over(1, -2));
  Frames(1);
  EXPECT_GT(joystick->DirectionNormalized().Length(), 0.0f);
  EXPECT_EQ(raised, 1);
}

TEST_F(JoystickTest, DebugCircleIsSizedFromTheScreenDensity) {
  struct Case {
    float screenDpi;
    float maxD;  // 2.54 cm on the template: the density in pixels
  };
  for (const Case& c : {Case{440, 440}, Case{0, 100}}) {
    SCOPED_TRACE(c.screenDpi);
    Engine::Screen::Set(1080, 1920, c.screenDpi);
    Joystick* joystick = Load("Core/JoystickDebug");
    EXPECT_FLOAT_EQ(joystick->MaxDeviationPixels(), c.maxD);

    Engine::SceneNode* circle = joystick->DebugObject();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Name(), Joystick::DEBUG_NODE_NAME);
    ASSERT_NE(circle->Parent(), nullptr);
    EXPECT_EQ(circle->Parent()->Name(), Joystick::DEBUG_NODE_NAME);
    auto* image = circle->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Color(), Engine::Rgba(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(image->Sprite().path, "UI/Round");
    auto* rect = circle->GetComponent<Engine::UiRect>();
    EXPECT_EQ(rect->SizeOffset(), Vec2(2 * c.maxD, 2 * c.maxD));
    EXPECT_EQ(rect->AnchorMin(), Vec2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), Vec2(0, 0));

    // The overlay goes with its joystick.
    const Engine::Ref<Engine::SceneNode> canvas = circle->Parent();
    world.Destroy(joystick->Node());
    Frames(1);
    EXPECT_FALSE(canvas);
  }
}

TEST_F(JoystickTest, WithoutDebugThereIsNoOverlay) {
  Joystick* joystick = Load();
  EXPECT_EQ(joystick->DebugObject(), nullptr);
  EXPECT_EQ(world.Find(Joystick::DEBUG_NODE_NAME), nullptr);
  EXPECT_FLOAT_EQ(joystick->MaxDeviationPixels(), 440.0f);
}

}  // namespace
