/*
 * Exercises tweens end to end in a world stepped at 120 frames a second: timing and easing,
 * control through handles, callbacks, error kinds and lifetime. A typical test makes a tween
 * through the manager, chains settings onto the returned handle, steps whole frames and compares
 * the moved value with one worked out by hand. Linear easing is set where a value in mid-flight
 * matters, because the default curve would bend it. Handles may outlast their tweens, so many
 * tests go on to use a dead one and expect nothing to happen. Settings must be chained before the
 * first frame, since some are refused once the tween has started.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/core/IMaterialProperties.h"
#include "engine/core/Log.h"

using namespace Engine;
using Corvane::Testing::TweenTest;

namespace {

// Slack for values read in mid-flight, which come from summed float steps. Many end values are
// compared with EXPECT_EQ instead, because a finished tween must land on its target exactly.
constexpr float TOLERANCE = 1e-4f;

// Serves as the predicate in the fault table. Casting the pointer yields null on a mismatch
// instead of throwing, and types derived from E match too.
template <class E>
bool Is(const std::exception& e) {
  return dynamic_cast<const E*>(&e) != nullptr;
}

// --- timing ----------------------------------------------------------------------------------

TEST_F(TweenTest, ValueAtKnownTimesForEachKindOfEasing) {
  struct Case {
    const char* name;
    // Takes the handle by value: a copy refers to the same tween, so settings made through it
    // still count.
    std::function<void(Tween)> configure;
    double at;
    float expected;
  };
  // A curve twice as long as the tween: it is stretched over the tween, so a quarter of the
  // tween reads the curve at 0.5 (0.25); reading it unstretched would give 0.125.
  const Curve slowCurve = Curve::Linear(0, 0, 2, 1);
  // Gets elapsed time and duration rather than a 0 to 1 fraction, and returns the progress. With a
  // duration of 1, elapsed 0.4 gives 0 and 0.6 gives 1, so x is 0 and then 10.
  const EaseFunction stepAtHalf = [](float elapsed, float duration) {
    return elapsed >= 0.5f * duration ? 1.0f : 0.0f;
  };
  // Expected values are 10 times the eased progress. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
  // giving 7.5; InCubic at 0.5 is 0.125, giving 1.25.
  const Case cases[] = {
      {"default is OutQuad", [](Tween) {}, 0.5, 7.5f},
      {"linear", [](Tween t) { t.WithEasing(Ease::Linear); }, 0.25, 2.5f},
      {"in cubic", [](Tween t) { t.WithEasing(Ease::InCubic); }, 0.5, 1.25f},
      {"curve over its span", [&](Tween t) { t.WithEasing(slowCurve); }, 0.25, 2.5f},
      {"custom before its step", [&](Tween t) { t.WithEasing(stepAtHalf); }, 0.4, 0.0f},
      {"custom after its step", [&](Tween t) { t.WithEasing(stepAtHalf); }, 0.6, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNode* mover = world.CreateNode(c.name);
    c.configure(tweens.Move(mover, {10, 0, 0}, 1.0f));
    double start = Now();
    RunFor(c.at);
    // Checks the clock before the value. Each time in the table is a whole number of frames (0.4 s
    // is 48), so rounding in RunFor does not shift the reading.
    EXPECT_NEAR(Now() - start, c.at, 1e-6);
    EXPECT_NEAR(mover->Position().x, c.expected, TOLERANCE);
  }
}

TEST_F(TweenTest, LandsExactlyOnTargetAndIsRemovedWhenDone) {
  int completed = 0, killed = 0;
  Tween t = tweens.Move(node, {10, -3, 2}, 1.0f).WhenDone([&] { ++completed; }).WhenKilled([&] { ++killed; });
  // One frame short of the full second, so the tween must still be running with no completion
  // reported.
  Frames(119);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(node->Position(), Vec3(10, -3, 2));
  EXPECT_EQ(completed, 1);
  // The kill callback also runs after a normal completion, because a tween that is not kept is
  // removed as soon as it is done.
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
  Tween t = tweens.Move(node, {10, 0, 0}, 1.0f).WithEasing(Ease::Linear).WithDelay(0.5f);
  RunFor(0.25);
  node->SetPosition({4, 0, 0});  // moved by someone else during the delay
  // 0.45 s have passed by now, still inside the 0.5 s delay.
  RunFor(0.2);
  EXPECT_EQ(X(), 4.0f);  // untouched while waiting
  RunFor(0.55);          // half of the tween after its delay
  // The start is read as 4 when the delay ends, so halfway is 4 + 6 * 0.5 = 7. A start captured at
  // creation would give 5.
  EXPECT_NEAR(X(), 7.0f, TOLERANCE);
  // Position counts the delay: 0.5 s of waiting plus 0.5 s of motion.
  EXPECT_NEAR(t.Position(), 1.0, 1e-6);
}

TEST_F(TweenTest, ClockStartsAtTheFrameTheTweenWasMadeIn) {
  // Made during a frame's updates, a tween gets no time in that frame's tween phase: it ends
  // exactly its duration of game time after it was made.
  struct Starter : Component {
    TweenManager* tweens = nullptr;
    bool go = false;
    double madeAt = -1;
    void OnUpdate() override {
      if (!go) return;
      // Cleared first so that later updates do not make further tweens.
      go = false;
      madeAt = GetWorld()->GetTime().gameTime;
      tweens->Move(Node(), {10, 0, 0}, 0.5f).WithEasing(Ease::Linear).WhenDone([this] {
        doneAfter = GetWorld()->GetTime().gameTime - madeAt;
      });
    }
    // Stays at -1 until the completion callback has run, so a tween that never finishes fails the
    // check below.
    double doneAfter = -1;
  };
  auto* starter = node->AddComponent<Starter>();
  starter->tweens = &tweens;
  Frames(10);
  starter->go = true;
  Frames(1);
  // The frame that made the tween must not advance it; one frame of progress here would already
  // show as about 0.17.
  EXPECT_EQ(X(), 0.0f);
  RunFor(0.25);
  EXPECT_NEAR(X(), 5.0f, TOLERANCE);
  RunFor(0.25);
  EXPECT_NEAR(starter->doneAfter, 0.5, 1e-6);
}

TEST_F(TweenTest, GameTimeTweensFollowTheTimeScaleUnscaledOnesDoNot) {
  SceneNode* ui = world.CreateNode("Ui");
  tweens.Move(node, {10, 0, 0}, 1.0f).WithEasing(Ease::Linear);
  tweens.Move(ui, {10, 0, 0}, 1.0f).WithEasing(Ease::Linear).OnUnscaledClock();
  Time::SetTimeScale(0.5f);
  RunFor(0.5);
  // Half a second at half speed is 0.25 s of game time, hence 2.5, while the unscaled tween has
  // had the full 0.5 s.
  EXPECT_NEAR(X(), 2.5f, TOLERANCE);
  EXPECT_NEAR(ui->Position().x, 5.0f, TOLERANCE);
  Time::SetTimeScale(0.0f);
  RunFor(0.25);
  EXPECT_NEAR(X(), 2.5f, TOLERANCE);
  EXPECT_NEAR(ui->Position().x, 7.5f, TOLERANCE);
}

TEST_F(TweenTest, NodePropertiesAndRelativeTargets) {
  SceneNode* parent = world.CreateNode("Parent");
  parent->SetPosition({10, 0, 0});
  SceneNode* child = world.CreateNode("Child", parent);
  SceneNode* riser = world.CreateNode("Riser");
  riser->SetLocalPosition({1, 1, 1});
  SceneNode* grower = world.CreateNode("Grower");
  grower->SetLocalScale({2, 2, 2});

  tweens.Move(child, {0, 0, 5}, 1.0f);                                   // world position
  tweens.MoveLocal(node, {1, 2, 3}, 1.0f).AsOffset();                 // offset from the start
  tweens.MoveLocalAxis(riser, Axis::Y, 4.0f, 1.0f).AsOffset();        // y only
  tweens.Scale(grower, 0.5f, 1.0f);
  for (int i = 0; i < 120; ++i) {
    // Moves x by hand while the tween drives y. Were the tween to write the whole vector, the 120
    // steps of 0.01 would be lost and x would not reach 1 + 1.2 = 2.2.
    riser->SetLocalPosition({riser->LocalPosition().x + 0.01f, riser->LocalPosition().y, 1});  // x stays free
    Frames(1);
  }
  EXPECT_EQ(child->Position(), Vec3(0, 0, 5));
  // The parent stands at x = 10, so world x = 0 is local x = -10.
  EXPECT_EQ(child->LocalPosition(), Vec3(-10, 0, 5));
  EXPECT_EQ(node->LocalPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(riser->LocalPosition().x, 2.2f, TOLERANCE);
  // As an offset the target is the start plus the value: 1 + 4 = 5.
  EXPECT_EQ(riser->LocalPosition().y, 5.0f);
  EXPECT_EQ(grower->LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
}

// A component that is also a material, so a colour tween can both write to it and end with it.
// Only "_Color" is stored: a tween writing another property would leave the colour unchanged and
// fail the test.
class FakeRenderer : public Component, public IMaterialProperties {
 public:
  void SetFloat(std::string_view, float) override {}
  float GetFloat(std::string_view) const override { return 0; }
  void SetColor(std::string_view property, const Rgba& value) override {
    if (property == "_Color") color = value;
  }
  Rgba GetColor(std::string_view) const override { return color; }
  bool HasProperty(std::string_view property) const override { return property == "_Color"; }
  Rgba color{1, 0.5f, 0, 1};
};

TEST_F(TweenTest, ValuesThroughGettersAndSettersAndMaterialColour) {
  float volume = 1.0f;
  Vec3 offset{0, 0, 0};
  Rgba tint = Rgba::White();
  tweens.To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.0f).WithEasing(Ease::Linear);
  tweens.To([&] { return offset; }, [&](const Vec3& v) { offset = v; }, Vec3(0, 2, 0), 1.0f).WithEasing(Ease::Linear);
  tweens.To([&] { return tint; }, [&](const Rgba& c) { tint = c; }, Rgba(1, 1, 1, 0), 1.0f).WithEasing(Ease::Linear);
  auto* renderer = node->AddComponent<FakeRenderer>();
  // WithAlpha keeps red, green and blue, so only alpha may change; the check on g further down
  // relies on it.
  Tween fade = tweens.MaterialColor(renderer, renderer->color.WithAlpha(0), 1.0f).WithEasing(Ease::Linear);
  RunFor(0.5);
  EXPECT_NEAR(volume, 0.5f, TOLERANCE);
  EXPECT_NEAR(offset.y, 1.0f, TOLERANCE);
  EXPECT_NEAR(tint.a, 0.5f, TOLERANCE);
  EXPECT_NEAR(renderer->color.a, 0.5f, TOLERANCE);
  EXPECT_EQ(renderer->color.g, 0.5f);
  // The colour tween belongs to its renderer: it ends with it, without touching it again.
  world.Destroy(renderer);
  Frames(2);
  EXPECT_FALSE(fade.IsActive());

  // Unlike FakeRenderer this is not a Component and reports no properties. MaterialColor must
  // refuse it at the call rather than fail later in a frame.
  struct Loose : IMaterialProperties {
    void SetFloat(std::string_view, float) override {}
    float GetFloat(std::string_view) const override { return 0; }
    void SetColor(std::string_view, const Rgba&) override {}
    Rgba GetColor(std::string_view) const override { return {}; }
    bool HasProperty(std::string_view) const override { return false; }
  } loose;
  EXPECT_THROW(tweens.MaterialColor(&loose, Rgba::Clear(), 1.0f), ArgumentError);
}

// --- control ---------------------------------------------------------------------------------

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "where it stands");
    SceneNode* mover = world.CreateNode("Killed");
    // Made anew for each pass, so the order recorded for one way of killing does not mix with the
    // other.
    std::vector<std::string> calls;
    Tween t = tweens.Move(mover, {10, 0, 0}, 1.0f)
                  .WithEasing(Ease::Linear)
                  .WhenDone([&] { calls.push_back("complete"); })
                  .WhenKilled([&] { calls.push_back("kill"); });
    RunFor(0.5);
    t.Kill(complete);
    // Runs on past the kill to show that nothing moves the node any more: it stays at 5, or at 10
    // when completed.
    RunFor(0.5);
    EXPECT_NEAR(mover->Position().x, complete ? 10.0f : 5.0f, TOLERANCE);
    // Completion is reported before the kill. A plain kill must not report completion at all.
    const std::vector<std::string> expected =
        complete ? std::vector<std::string>{"complete", "kill"} : std::vector<std::string>{"kill"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // a stale handle does nothing
    t.Restart();
    EXPECT_EQ(calls.size(), complete ? 2u : 1u);
  }
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  Tween t = tweens.Move(node, {10, 0, 0}, 1.0f).WithEasing(Ease::Linear).Repeat(-1, RepeatMode::BackAndForth);
  RunFor(1.25);  // on the way back
  EXPECT_NEAR(X(), 7.5f, TOLERANCE);
  // Completing moves to the end of the loop in progress. The second lap runs from 10 back to 0, so
  // the node lands on 0 and not on the target of 10.
  t.Kill(true);
  EXPECT_EQ(X(), 0.0f);
}

TEST_F(TweenTest, PausedTimeDoesNotCount) {
  int pauses = 0;
  Tween t = tweens.Move(node, {10, 0, 0}, 1.0f).WithEasing(Ease::Linear).WhenPaused([&] { ++pauses; });
  RunFor(0.25);
  t.Pause();
  // A second pause on a paused tween must not call the callback again, which is why the count ends
  // at 1.
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  RunFor(1.0);
  EXPECT_NEAR(X(), 2.5f, TOLERANCE);
  t.Play();
  RunFor(0.25);
  // Only the two quarter seconds outside the pause count: 0.25 + 0.25 gives 5.
  EXPECT_NEAR(X(), 5.0f, TOLERANCE);
  EXPECT_EQ(pauses, 1);
}

TEST_F(TweenTest, KeptWhenDoneAFinishedTweenStaysAndRestarts) {
  for (bool includeDelay : {true, false}) {
    SCOPED_TRACE(includeDelay ? "with delay" : "without delay");
    SceneNode* mover = world.CreateNode("Restarted");
    int completed = 0;
    Tween t = tweens.Move(mover, {10, 0, 0}, 1.0f)
                  .WithEasing(Ease::Linear)
                  .WithDelay(0.5f)
                  .KeepWhenDone()
                  .WhenDone([&] { ++completed; });
    // Delay and motion take 1.5 s together, so the tween is finished and idle by now.
    RunFor(2.0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();  // a finished tween only restarts
    EXPECT_FALSE(t.IsPlaying());

    // With the delay, readings at 0.5, 1.0 and 1.5 s after the restart are 0, 5 and 10. Without it
    // they are 5, 10 and 10, as the motion begins at once.
    t.Restart(includeDelay);
    EXPECT_EQ(mover->Position().x, 0.0f);  // back at the start at once
    RunFor(0.5);
    EXPECT_NEAR(mover->Position().x, includeDelay ? 0.0f : 5.0f, TOLERANCE);
    RunFor(0.5);
    EXPECT_NEAR(mover->Position().x, includeDelay ? 5.0f : 10.0f, TOLERANCE);
    RunFor(0.5);
    EXPECT_EQ(mover->Position().x, 10.0f);
    EXPECT_EQ(completed, 2);
  }
}

TEST_F(TweenTest, CallbacksMayKillRestartAndMakeTweens) {
  // Killing itself from its first update.
  int updates = 0, kills = 0;
  // Declared before the tween is made because the callback captures this variable by reference and
  // uses the handle assigned to it later.
  Tween self;
  self = tweens.Move(node, {10, 0, 0}, 1.0f).WhenUpdated([&] {
    ++updates;
    self.Kill();
  }).WhenKilled([&] { ++kills; });

  // Killing a tween further down the list before it runs this frame.
  float victimValue = 0.0f;
  Tween victim;
  SceneNode* other = world.CreateNode("Other");
  // Made before the victim, so it runs first in the frame. The victim must then be skipped without
  // a single write, leaving its value at 0.
  tweens.Move(other, {1, 0, 0}, 1.0f).WhenStarted([&] { victim.Kill(); });
  victim = tweens.To([&] { return victimValue; }, [&](float v) { victimValue = v; }, 5.0f, 1.0f);

  // Restarting itself on completion, and making a new tween then.
  SceneNode* looper = world.CreateNode("Looper");
  SceneNode* follower = world.CreateNode("Follower");
  int laps = 0;
  Tween lap;
  // Kept when done, so the handle still refers to a live tween when the callback restarts it.
  // Three laps of 0.5 s take 180 frames, and the third makes the follower instead of restarting.
  lap = tweens.Move(looper, {1, 0, 0}, 0.5f).KeepWhenDone().WhenDone([&] {
    if (++laps < 3) lap.Restart();
    if (laps == 3) tweens.Move(follower, {4, 0, 0}, 0.5f).WithEasing(Ease::Linear);
  });

  Frames(1);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  Frames(179);  // 1.5 s in all: the third lap ends in this frame
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(victimValue, 0.0f);
  EXPECT_EQ(laps, 3);
  EXPECT_EQ(follower->Position().x, 0.0f);  // made during the tween phase: runs from the next frame
  RunFor(0.25);
  // A quarter second into a half-second move to 4 gives 2.
  EXPECT_NEAR(follower->Position().x, 2.0f, TOLERANCE);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheTweenGoesOn) {
  CapturingLogSink log;
  int updates = 0;
  tweens.Move(node, {10, 0, 0}, 0.5f).WhenUpdated([&] {
    ++updates;
    throw std::runtime_error("broken hook");
  });
  RunFor(0.5);
  // Half a second is 60 frames: the throwing hook is still called on each one and logged each
  // time, and the move reaches its target regardless.
  EXPECT_EQ(updates, 60);
  EXPECT_EQ(X(), 10.0f);
  EXPECT_EQ(log.Count(LogLevel::Error, "broken hook"), 60);
  // The entry names the callback and the target node, which the fixture creates as "Mover".
  EXPECT_TRUE(log.Contains("OnUpdate on 'Mover'"));

  // A setter that throws would throw every frame: it is logged once and its tween ends.
  Tween broken = tweens.To([] { return 0.0f; }, [](float) { throw std::runtime_error("broken setter"); }, 1.0f, 1.0f);
  RunFor(0.5);
  EXPECT_EQ(log.Count(LogLevel::Error, "broken setter"), 1);
  EXPECT_FALSE(broken.IsActive());
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusesItsSlot) {
  Tween first = tweens.Move(node, {10, 0, 0}, 1.0f);
  first.Kill();
  // Made right after the kill, so it can take over the slot that the first handle still points to.
  Tween second = tweens.Move(node, {-10, 0, 0}, 1.0f).WithEasing(Ease::Linear);
  first.Kill();
  first.Pause();
  // Chaining on a stale handle must stay harmless: neither the loop count nor the callback may
  // reach the second tween, which would otherwise repeat or fail the test.
  first.Repeat(3).WhenDone([] { FAIL() << "reached through a stale handle"; });
  RunFor(1.0);
  EXPECT_EQ(X(), -10.0f);
  EXPECT_NE(first, second);
}

TEST_F(TweenTest, FaultsAreReportedAsTheirErrorKinds) {
  // Given one frame so that it has started. No frames pass while the table runs, so it is still in
  // progress for the two cases that need a running tween.
  Tween started = tweens.Move(node, {1, 0, 0}, 1.0f);
  Frames(1);
  struct Case {
    const char* name;
    std::function<void()> call;
    std::function<bool(const std::exception&)> expected;
  };
  // Builds a predicate that checks the name of the rejected parameter as well as the error type,
  // so an error about the wrong argument does not pass.
  auto outOfRange = [](const char* param) {
    return [param](const std::exception& e) {
      auto* error = dynamic_cast<const ArgumentOutOfRangeError*>(&e);
      return error != nullptr && error->ParamName() == param;
    };
  };
  // Each call must throw at once, without a frame being stepped. A loop count of -1 means endless,
  // so -2 is the first value refused.
  const Case cases[] = {
      {"negative duration", [&] { tweens.Move(node, {}, -1.0f); }, outOfRange("duration")},
      {"negative delay", [&] { tweens.Scale(node, 1.0f, 1.0f).WithDelay(-0.1f); }, outOfRange("seconds")},
      {"loop count", [&] { tweens.Scale(node, 1.0f, 1.0f).Repeat(-2); }, outOfRange("loops")},
      {"no node", [&] { tweens.Move(nullptr, {}, 1.0f); }, Is<ArgumentError>},
      {"no setter", [&] { tweens.To([] { return 0.0f; }, nullptr, 1.0f, 1.0f); },
       Is<ArgumentError>},
      {"empty path", [&] { tweens.Path(node, {}, 1.0f); }, Is<ArgumentError>},
      {"delay after start", [&] { started.WithDelay(1.0f); }, Is<InvalidOperationError>},
      {"relative after start", [&] { started.AsOffset(); }, Is<InvalidOperationError>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      // Records the failure and carries on, so that one missing error does not hide the results of
      // later cases.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_TRUE(c.expected(e)) << e.what();
    }
  }
}

// --- lifetime --------------------------------------------------------------------------------

TEST_F(TweenTest, ATweenEndsQuietlyWhenItsTargetIsDestroyed) {
  CapturingLogSink log;
  int callbacks = 0;
  Tween move = tweens.Move(node, {10, 0, 0}, 1.0f).WhenDone([&] { ++callbacks; }).WhenKilled([&] { ++callbacks; });

  // Bound to a component its callbacks would call into.
  struct Owner : Component {
    // Points at a counter outside the component, so the count can still be read after the
    // component is destroyed.
    int* updates = nullptr;
    void Count() { ++*updates; }
  };
  int ownerUpdates = 0;
  SceneNode* holder = world.CreateNode("Holder");
  auto* owner = holder->AddComponent<Owner>();
  owner->updates = &ownerUpdates;
  float value = 0.0f;
  // A tween made from a getter and setter has no target to watch. BindTo ties it to the component,
  // whose raw pointer the update callback would otherwise go on using after its destruction.
  Tween bound = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                    .BindTo(owner)
                    .WhenUpdated([owner] { owner->Count(); });

  RunFor(0.5);
  world.Destroy(node);
  world.Destroy(owner);
  Frames(1);  // both go at the end of this frame
  // Taken after the frame in which both are removed, so updates made up to that point are allowed
  // and any later one shows.
  const int updatesBefore = ownerUpdates;
  RunFor(1.0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(bound.IsActive());
  // Losing the target is neither a completion nor a kill as far as callbacks go, so both stay
  // silent.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(ownerUpdates, updatesBefore);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  move.Restart();  // still a safe no-op
}

TEST_F(TweenTest, KillAllOfOneTarget) {
  SceneNode* other = world.CreateNode("Other");
  tweens.Move(node, {10, 0, 0}, 1.0f);
  tweens.Scale(node, 3.0f, 1.0f);
  Tween kept = tweens.Move(other, {10, 0, 0}, 1.0f);
  RunFor(0.25);
  EXPECT_TRUE(tweens.IsTweening(node));
  // Returns how many tweens it ended. Completing them puts position and scale at their targets
  // after only a quarter of the time, while the tween on the other node keeps playing.
  EXPECT_EQ(tweens.KillAll(node, true), 2);
  EXPECT_EQ(node->Position().x, 10.0f);
  EXPECT_EQ(node->LocalScale(), Vec3(3, 3, 3));
  EXPECT_FALSE(tweens.IsTweening(node));
  EXPECT_TRUE(kept.IsPlaying());
  EXPECT_EQ(tweens.KillAll(), 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenWorldTest, HandlesOutliveTheirWorldSafely) {
  // Declared outside the block so that it outlives the world. The test uses no fixture because the
  // world has to be destroyed halfway through.
  Tween t;
  {
    World world;
    SceneNode* node = world.CreateNode("N");
    t = TweenManager::For(world).Move(node, {1, 0, 0}, 1.0f).WhenKilled([] { FAIL() << "callback after teardown"; });
    world.Step(0.1f);
    EXPECT_TRUE(t.IsActive());
  }
  World next;  // a new manager may take the old one's registry slot
  TweenManager::For(next);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  // On a live tween that has started this would throw, as the fault table shows; on a stale handle
  // it must do nothing.
  t.WithDelay(1.0f);
}

}  // namespace
