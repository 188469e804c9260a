/*
 * Follows the static instance pointer of Singleton through creation, replacement and destruction
 * of components in a test world. Creating a component registers it, even over a live one, and
 * destroying a component clears the pointer whichever of the two it was. Destruction takes effect
 * after a frame, so the tests advance one before looking.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "game/utils/Singleton.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace SingletonFixture {

class ScreenController : public Corvane::Utils::Singleton<ScreenController> {
 public:
  bool ownCreateRan = false;

 protected:
  // The base call does the registering, so an override that leaves it out would never become the
  // instance.
  void OnCreate() override {
    Singleton::OnCreate();
    ownCreateRan = true;
  }
};

}  // namespace SingletonFixture

namespace {

using SingletonFixture::ScreenController;

class SingletonTest : public WorldTest {
 protected:
  ScreenController* Add(const char* name) { return world.CreateNode(name)->AddComponent<ScreenController>(); }
};

TEST_F(SingletonTest, TheLiveInstanceRegistersWhenCreatedAndLeavesWhenDestroyed) {
  EXPECT_EQ(ScreenController::Instance(), nullptr);
  ScreenController* controller = Add("Screens");
  EXPECT_EQ(ScreenController::Instance(), controller);
  EXPECT_TRUE(controller->ownCreateRan);
  world.Destroy(controller->Node());
  Frames(1);
  EXPECT_EQ(ScreenController::Instance(), nullptr);
}

TEST_F(SingletonTest, ASecondInstanceIsReportedWinsAndDestroyingEitherLeavesNone) {
  for (bool destroyFirst : {true, false}) {
    SCOPED_TRACE(destroyFirst ? "destroying the first" : "destroying the second");
    ScreenController* first = Add("First");
    // Starts capturing after the first component exists, so the single expected entry must come
    // from adding the second.
    CapturingLogSink log;
    ScreenController* second = Add("Second");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message,
              "There is another instance of SingletonFixture::ScreenController object in the scene.");
    EXPECT_EQ(ScreenController::Instance(), second);

    world.Destroy((destroyFirst ? first : second)->Node());
    Frames(1);
    // Even when the first is destroyed and the second, registered one is still alive, the pointer
    // is cleared. Code that reads Instance() must expect null here.
    EXPECT_EQ(ScreenController::Instance(), nullptr);
    world.Destroy((destroyFirst ? second : first)->Node());
    Frames(1);
    EXPECT_EQ(ScreenController::Instance(), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u) << "unregistering logs nothing";
  }
}

}  // namespace
