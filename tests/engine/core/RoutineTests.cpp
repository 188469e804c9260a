/*
 * Runs coroutines on a world's scheduler and checks when they resume and what ends them. A routine
 * runs inside the call that starts it up to its first wait; from then on the frames of the world
 * resume it once its wait is over. Host and FrameStarter write what their routines do into a
 * trace, and the tests step frames and compare it. Most routines belong to a component and end
 * when its node is switched off or destroyed, but not when the component alone is disabled.
 * Handles, nested routines, delayed calls and the reuse of coroutine memory are covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

class Host : public Component {
 public:
  std::vector<std::string> trace;
  double lastResumeTime = -1;

  // The mark is taken by value: the coroutine's frame keeps the copy across the wait, when the
  // caller's string is long gone.
  Routine WaitThenMark(double seconds, std::string mark) {
    trace.push_back("begin " + mark);
    co_await WaitSeconds{seconds};
    lastResumeTime = GetWorld()->GetTime().gameTime;
    trace.push_back(mark);
  }
  Routine Child() {
    trace.push_back("child begin");
    co_await WaitFrame{};
    trace.push_back("child end");
  }
  // Waiting on another routine runs it inside this one; the parent goes on when the child has
  // ended.
  Routine Parent() {
    trace.push_back("parent begin");
    co_await Child();
    trace.push_back("parent after child");
    co_await WaitFrame{};
    trace.push_back("parent end");
  }
  Routine Forever() {
    for (;;) {
      trace.push_back("tick");
      co_await WaitFrame{};
    }
  }
  Routine StopSelfThenWait() {
    trace.push_back("before");
    // The code after this line still runs, because a routine can be ended at a wait and not in the
    // middle of its own work.
    Node()->SetActive(false);  // ends this very routine at its next wait
    trace.push_back("still running");
    co_await WaitFrame{};
    trace.push_back("never");
  }
  Routine Throws() {
    co_await WaitFrame{};
    throw std::runtime_error("bad routine");
  }
};

class RoutineTest : public WorldTest {
 protected:
  // The world belongs to the base class and so exists already when this initialiser uses it.
  Host* host = world.CreateNode("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenResumesOnGameTime) {
  host->StartRoutine(host->WaitThenMark(0.5, "done"));
  EXPECT_EQ(host->trace, (std::vector<std::string>{"begin done"}));
  // 59 frames are 0.4917 s, just short of the wait; the next one reaches 0.5 s.
  Frames(59);
  EXPECT_EQ(host->trace.size(), 1u);
  Frames(1);
  ASSERT_EQ(host->trace.size(), 2u);
  EXPECT_NEAR(host->lastResumeTime, 0.5, 1e-6);

  // Waits do not advance while the game is paused.
  host->StartRoutine(host->WaitThenMark(0.1, "paused"));
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(host->trace.back(), "begin paused");
  Time::SetTimeScale(1);
  // 0.1 s is 12 frames; the 13th leaves room for rounding.
  Frames(13);
  EXPECT_EQ(host->trace.back(), "paused");
}

// Routines that end make room for new ones: the others go on in the order they were started, a
// handle of an ended routine stays ended, and a new routine has a handle of its own.
TEST_F(RoutineTest, EndedRoutinesMakeRoomWithoutDisturbingTheOthers) {
  RoutineHandle a = host->StartRoutine(host->WaitThenMark(0.05, "a"));
  RoutineHandle b = host->StartRoutine(host->WaitThenMark(0.01, "b"));
  RoutineHandle c = host->StartRoutine(host->WaitThenMark(0.05, "c"));
  // 3 frames are 0.025 s, past b's 0.01 s but not yet at the 0.05 s of a and c.
  Frames(3);  // b is over
  EXPECT_FALSE(world.Routines().IsRunning(b));
  RoutineHandle d = host->StartRoutine(host->WaitThenMark(0.01, "d"));
  // Even if d takes the place b had, its handle must differ, or the old handle would seem to be
  // running again.
  EXPECT_NE(d, b);
  EXPECT_FALSE(world.Routines().IsRunning(b)) << "an ended routine's handle does not come back";
  EXPECT_TRUE(world.Routines().IsRunning(d));
  EXPECT_EQ(world.Routines().Count(), 3);
  Frames(10);
  // d begins at 0.025 s and is due at 0.035 s, ahead of a and c at 0.05 s. Those two end in the
  // order they were started.
  EXPECT_EQ(host->trace, (std::vector<std::string>{"begin a", "begin b", "begin c", "b", "begin d", "d", "a", "c"}));
  EXPECT_FALSE(world.Routines().IsRunning(a));
  EXPECT_FALSE(world.Routines().IsRunning(c));
  EXPECT_EQ(world.Routines().Count(), 0);
}

// A routine's frame, once it has ended, is what the next routine of about its size lives in.
TEST(RoutineFrames, AnEndedRoutinesFrameIsUsedAgain) {
  using Promise = Routine::promise_type;
  void* first = Promise::operator new(200);
  // The size must be handed back with the memory, since it decides which later requests the block
  // can serve.
  Promise::operator delete(first, 200);
  void* again = Promise::operator new(210);  // the same rounded size
  EXPECT_EQ(again, first);
  // The kept block is in use by now, so a second request of that size has to get a different one.
  void* other = Promise::operator new(210);
  EXPECT_NE(other, again);
  void* large = Promise::operator new(1 << 20);  // beyond what is kept: from the heap
  ASSERT_NE(large, nullptr);
  Promise::operator delete(large, 1 << 20);
  Promise::operator delete(other, 210);
  Promise::operator delete(again, 210);
}

TEST_F(RoutineTest, AZeroWaitResumesNextFrame) {
  // Zero seconds is still a wait: the routine does not run through to its end inside the start
  // call.
  host->StartRoutine(host->WaitThenMark(0.0, "zero"));
  EXPECT_EQ(host->trace.size(), 1u);
  Frames(1);
  EXPECT_EQ(host->trace.back(), "zero");
}

// Started from inside a frame (a fixed step, an update, another routine's resumption, the
// after-update) a zero wait resumes on the next frame, never later in the frame it began in.
class FrameStarter : public Component {
 public:
  std::vector<std::string> trace;
  // Set by the test for a single frame. The after-update hook clears it, being the last of the
  // three, so all of them start their routines in that same frame.
  bool armed = false;
  Routine Mark(std::string name, int kind) {
    const uint64_t began = GetWorld()->GetTime().frameCount;
    if (kind == 0) co_await WaitSeconds{0.0};
    if (kind == 1) co_await WaitUnscaledSeconds{0.0};
    if (kind == 2) co_await WaitFrame{};
    // The number is how many frames passed between start and resumption, so "+1" means the very
    // next frame.
    trace.push_back(name + " +" + std::to_string(GetWorld()->GetTime().frameCount - began));
  }
  // Its own wait puts it into the routine phase of the following frame, and from there it starts
  // the three kinds.
  Routine StartsAnother() {
    co_await WaitFrame{};
    for (int kind : {0, 1, 2}) StartRoutine(Mark("from a routine " + std::to_string(kind), kind));
  }
  void OnPhysicsStep() override {
    if (!armed) return;
    for (int kind : {0, 1, 2}) StartRoutine(Mark("fixed " + std::to_string(kind), kind));
  }
  void OnUpdate() override {
    if (!armed) return;
    for (int kind : {0, 1, 2}) StartRoutine(Mark("update " + std::to_string(kind), kind));
    StartRoutine(StartsAnother());
  }
  void OnAfterUpdate() override {
    if (!armed) return;
    armed = false;
    for (int kind : {0, 1, 2}) StartRoutine(Mark("after " + std::to_string(kind), kind));
  }
};

TEST_F(RoutineTest, AZeroWaitStartedInsideAFrameResumesOnTheNextFrameOnly) {
  auto* starter = world.CreateNode("Starter")->AddComponent<FrameStarter>();
  Frames(1);
  starter->armed = true;
  world.Step(0.02f);  // one fixed step in this frame
  // The message is evaluated just when the check fails, so front() is not called on an empty
  // trace.
  EXPECT_TRUE(starter->trace.empty()) << starter->trace.front();
  Frames(1);
  std::vector<std::string> expected;
  for (const char* where : {"fixed ", "update ", "after "})
    for (int kind : {0, 1, 2}) expected.push_back(std::string(where) + std::to_string(kind) + " +1");
  std::vector<std::string> seen = starter->trace;
  // The order among the nine routines is not at issue here, so both lists are sorted before they
  // are compared.
  std::sort(seen.begin(), seen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
  starter->trace.clear();
  Frames(1);  // the routine started by a resumed routine, one frame after it began
  std::vector<std::string> fromRoutine = starter->trace;
  std::sort(fromRoutine.begin(), fromRoutine.end());
  EXPECT_EQ(fromRoutine, (std::vector<std::string>{"from a routine 0 +1", "from a routine 1 +1", "from a routine 2 +1"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  host->StartRoutine(host->Parent());
  EXPECT_EQ(host->trace, (std::vector<std::string>{"parent begin", "child begin"}));
  // The parent goes on in the same frame in which the child ends, without losing a frame in
  // between.
  Frames(1);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent after child"}));
  Frames(1);
  EXPECT_EQ(host->trace.back(), "parent end");
  EXPECT_EQ(world.Routines().Count(), 0);
}

TEST_F(RoutineTest, StopOneStopAllAndEndOnDeactivationOrDestruction) {
  RoutineHandle a = host->StartRoutine(host->Forever());
  // A wait of 10 s cannot end by itself here, so a lower count comes from the stop calls.
  host->StartRoutine(host->WaitThenMark(10, "late"));
  EXPECT_EQ(world.Routines().Count(), 2);
  host->StopRoutine(a);
  EXPECT_FALSE(world.Routines().IsRunning(a));
  EXPECT_EQ(world.Routines().Count(), 1);
  host->StopAllRoutines();
  EXPECT_EQ(world.Routines().Count(), 0);

  host->StartRoutine(host->Forever());
  // Switching off the node ends the routine inside this call, without a frame in between.
  host->Node()->SetActive(false);
  EXPECT_EQ(world.Routines().Count(), 0);
  host->Node()->SetActive(true);
  Frames(2);
  EXPECT_EQ(world.Routines().Count(), 0) << "reactivation does not revive stopped routines";

  host->StartRoutine(host->Forever());
  world.Destroy(host->Node());
  // Destruction takes effect at the end of the frame, and the routine goes with its owner.
  Frames(1);
  EXPECT_EQ(world.Routines().Count(), 0);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
  host->StartRoutine(host->Forever());
  // A routine depends on its node being active, not on the enabled flag of its component.
  host->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(world.Routines().Count(), 1);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsNodeEndsAtItsNextWait) {
  host->StartRoutine(host->StopSelfThenWait());
  Frames(3);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"before", "still running"}));
  EXPECT_EQ(world.Routines().Count(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveNodeIsRefused) {
  host->Node()->SetActive(false);
  // The error comes from the start call itself, so a routine that could not run is not dropped
  // silently.
  EXPECT_THROW(host->StartRoutine(host->Forever()), InvalidOperationError);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLoggedWithItsOwner) {
  CapturingLogSink log;
  host->StartRoutine(host->Throws());
  Frames(2);
  // Two frames pass but the error is logged once, since the failed routine is not resumed again.
  EXPECT_EQ(log.Count(LogLevel::Error, "bad routine"), 1);
  EXPECT_TRUE(log.Contains("Host"));
  EXPECT_EQ(world.Routines().Count(), 0);
}

TEST_F(RoutineTest, DelaysResumeInTheUpdatePhaseAfterTheirTime) {
  int calls = 0;
  world.Routines().Delay(0.25, [&] { ++calls; });
  // 0.25 s is 30 frames, so the call must come on the 30th and not on the 29th.
  Frames(29);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  // A delay fires once; it does not repeat.
  Frames(30);
  EXPECT_EQ(calls, 1);

  // Owned delays end with their owner.
  world.Routines().Delay(0.1, [&] { ++calls; }, host);
  // The owner is gone after the first frame, long before the 0.1 s are over, so the count stays at
  // 1.
  world.Destroy(host->Node());
  Frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
  bool flag = false;
  int resumed = 0;
  // The lambda captures nothing and takes pointers as parameters, because parameters are copied
  // into the coroutine's frame while captures stay in the lambda object.
  auto routine = [](bool* f, int* r) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    ++*r;
  };
  // Started on the scheduler directly, with no component as its owner.
  world.Routines().Start(routine(&flag, &resumed));
  Frames(3);
  EXPECT_EQ(resumed, 0);
  // The condition is looked at when a frame runs, so setting the flag does nothing until the next
  // one.
  flag = true;
  Frames(1);
  EXPECT_EQ(resumed, 1);
}

}  // namespace
