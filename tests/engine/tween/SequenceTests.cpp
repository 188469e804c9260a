/*
 * Checks how sequences place tweens, waits and callbacks on one timeline and play them through
 * delays, loops, pauses and kills. A test builds the sequence first, then advances time with
 * RunFor and reads the node's position or scale, or the trace that Mark callbacks leave behind.
 * Building has to be finished before the first frame runs, since a running sequence refuses
 * additions. Most expected values are simple fractions, because the moves are linear.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

using namespace Engine;
using Corvane::Testing::TweenTest;

namespace {

// Slack for values read in the middle of a tween; a move that has ended is compared exactly.
constexpr float TOLERANCE = 1e-4f;

class SequenceTest : public TweenTest {
 protected:
  std::function<void()> Mark(std::string name) {
    // The name is copied into the callback, while Now() is read when the callback fires, so the
    // trace holds firing times and not build times.
    return [this, name] { trace.emplace_back(name, Now()); };
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, at] : trace) names.push_back(name);
    return names;
  }
  Tween LinearMove(SceneNode* target, float x, float seconds) {
    // Linear easing lets a test work out any midpoint: half the time is half the distance.
    return tweens.Move(target, {x, 0, 0}, seconds).WithEasing(Ease::Linear);
  }

  // Name and time of each Mark callback, in firing order.
  std::vector<std::pair<std::string, double>> trace;
};

TEST_F(SequenceTest, CallbacksAndIntervalsRunInTimeOrder) {
  Sequence s = tweens.CreateSequence();
  s.AppendCall(Mark("start"))
      .Append(LinearMove(node, 10, 1.0f).WhenDone(Mark("moved")))
      .AppendWait(0.5f)
      .AppendCall(Mark("after interval"))
      .InsertCall(0.25f, Mark("quarter"));
  s.WhenDone(Mark("done"));
  // One second of move plus half a second of wait. Callbacks take no time, and the one inserted at
  // 0.25 lies inside the move.
  EXPECT_DOUBLE_EQ(s.Duration(), 1.5);

  RunFor(1.25);
  EXPECT_EQ(X(), 10.0f);  // the interval holds the end of the move
  RunFor(0.5);
  // The last callback and the sequence's own completion both fall at 1.5, and the callback must
  // come first. The check is fatal because the loop below indexes expected by the trace's size.
  ASSERT_EQ(Names(), (std::vector<std::string>{"start", "quarter", "moved", "after interval", "done"}));
  const double expected[] = {0.0, 0.25, 1.0, 1.5, 1.5};
  for (size_t i = 0; i < trace.size(); ++i) {
    SCOPED_TRACE(trace[i].first);
    EXPECT_GE(trace[i].second, expected[i] - 1e-6);  // never early
    EXPECT_LE(trace[i].second, expected[i] + FRAME + 1e-6);  // at most one frame late
  }
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenTheirTurnComes) {
  Sequence s = tweens.CreateSequence();
  s.Append(LinearMove(node, 5, 1.0f))
      .Append(LinearMove(node, 10, 1.0f))
      .Join(tweens.Scale(node, 2.0f, 1.0f).WithEasing(Ease::Linear));
  // Half a second into the second move, and into the scale joined to it, which runs from 1 to 2.
  // Had the second move read its start while being built, it would run from 0 and stand at 5.
  RunFor(1.5);
  EXPECT_NEAR(X(), 7.5f, TOLERANCE);  // the second move starts where the first ended
  EXPECT_NEAR(node->LocalScale().x, 1.5f, TOLERANCE);
}

TEST_F(SequenceTest, LoopCountRestartsEveryPass) {
  int starts = 0, steps = 0, completions = 0, innerMarks = 0;
  Sequence inner = tweens.CreateSequence();
  // The inner sequence lasts 0.5, as long as the move it is joined to, so it does not lengthen a
  // pass.
  inner.AppendWait(0.5f).InsertCall(0.25f, [&] { ++innerMarks; });
  Sequence s = tweens.CreateSequence();
  s.AppendCall([&] { ++starts; }).Append(LinearMove(node, 10, 0.5f)).Join(inner);
  s.Repeat(3).WhenLoopDone([&] { ++steps; }).WhenDone([&] { ++completions; });
  // Passes last 0.5, so this is halfway through the second one: two starts, and the move back at
  // 5.
  RunFor(0.75);
  EXPECT_NEAR(X(), 5.0f, TOLERANCE);  // second pass, from the start again
  EXPECT_EQ(starts, 2);
  // Now at 1.75, beyond the third pass, which ended at 1.5. The loop callback has run for every
  // pass, the last included, but completion only once.
  RunFor(1.0);
  EXPECT_EQ(X(), 10.0f);
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(innerMarks, 3);  // once a pass: a new pass does not play the inner one backwards
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, BackAndForthPlaysBackPassingTheCallbacksInReverse) {
  Sequence s = tweens.CreateSequence();
  s.Append(LinearMove(node, 10, 1.0f)).InsertCall(0.25f, Mark("a")).InsertCall(0.75f, Mark("b"));
  s.Repeat(2, RepeatMode::BackAndForth);
  // The forward pass ends at 1.0, so this is halfway back. On the return b is passed at 1.25 and a
  // at 1.75.
  RunFor(1.5);
  EXPECT_NEAR(X(), 5.0f, TOLERANCE);
  RunFor(0.6);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "b", "a"}));
  EXPECT_NEAR(trace[2].second, 1.25, FRAME + 1e-6);
}

TEST_F(SequenceTest, EndlessLoopCountsNeverFinish) {
  for (int loops : {-1, Tween::INFINITE_LOOPS}) {
    SCOPED_TRACE(loops);
    SceneNode* mover = world.CreateNode("Endless");
    int starts = 0;
    Sequence s = tweens.CreateSequence();
    s.AppendCall([&] { ++starts; }).Append(LinearMove(mover, 1, 0.25f));
    s.Repeat(loops);
    // Passing true makes the duration count the loops, which never end here.
    EXPECT_TRUE(std::isinf(s.Duration(true)));
    // 10.1 / 0.25 is 40.4 passes: 40 complete, the 41st started, and the mover 0.4 of the way
    // along.
    RunFor(10.1);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.CompletedLoops(), 40);
    EXPECT_EQ(starts, 41);
    EXPECT_NEAR(mover->Position().x, 0.4f, TOLERANCE);
    // The start callback refers to a counter local to this loop body, so the endless sequence must
    // not outlive the iteration.
    s.Kill();
  }
}

TEST_F(SequenceTest, PausedAttentionAnimationRestartsWithItsDelay) {
  // A button that pops in along a bounce curve, waits, and pops in again, forever, after a first
  // delay; paused while its screen is hidden.
  SceneNode* button = node;
  // Rises past full size to 1.2 at 0.3 s and settles at 1.0 at 0.5 s.
  const Curve bounce({{0.0f, 0.0f, 0, 0}, {0.3f, 1.2f, 0, 0}, {0.5f, 1.0f, 0, 0}});
  // Taking the tween's length from the last key keeps the curve's key times equal to seconds, so
  // the peak comes 0.3 s into the pop.
  const float popTime = bounce.LastKey().time;
  Sequence s = tweens.CreateSequence();
  // Zeroing the scale at the head of each pass gives the pop its start value; the pass before left
  // the button at full size.
  s.AppendCall([&] { button->SetLocalScale(Vec3::Zero()); })
      .Append(tweens.Scale(button, 1.0f, popTime).WithEasing(bounce))
      .AppendWait(1.0f);
  s.WithDelay(2.0f).Repeat(Tween::INFINITE_LOOPS).KeepWhenDone().WhenPaused([&] {
    button->SetLocalScale(Vec3::One());
  });
  s.Pause();
  auto scale = [&] { return button->LocalScale().x; };

  RunFor(1.0);
  EXPECT_EQ(scale(), 1.0f);  // made paused
  s.Restart();
  // No pop has played yet, so this restart has no start value to put back and the button stays at
  // full size, unlike after the second restart below.
  RunFor(1.9);
  EXPECT_EQ(scale(), 1.0f);  // the delay
  // 1.9 + 0.4 is 2.3, less the delay of 2.0.
  RunFor(0.4);
  EXPECT_NEAR(scale(), 1.2f, 1e-3f);  // 0.3 s into the first pop
  // Exactly one pass later, 0.5 of pop and 1.0 of wait. The delay is not repeated between passes.
  RunFor(1.5);
  EXPECT_NEAR(scale(), 1.2f, 1e-3f);  // 0.3 s into the second pop
  s.Pause();
  // The pause hook runs inside Pause itself; no frame is needed.
  EXPECT_EQ(scale(), 1.0f);
  RunFor(1.0);
  EXPECT_EQ(scale(), 1.0f);
  s.Restart();
  EXPECT_EQ(scale(), 0.0f);  // rewound: the pop's start value shows through the delay
  RunFor(1.9);
  EXPECT_EQ(scale(), 0.0f);
  RunFor(0.4);
  EXPECT_NEAR(scale(), 1.2f, 1e-3f);
}

TEST_F(SequenceTest, KillWithCompleteSetsEveryEndValueWithoutInnerCallbacks) {
  // inner counts both the nested tween's completion and the sequence's own callback item, so zero
  // means that neither ran.
  int inner = 0, completions = 0;
  Sequence s = tweens.CreateSequence();
  s.Append(LinearMove(node, 5, 1.0f).WhenDone([&] { ++inner; }))
      .AppendCall([&] { ++inner; })
      .Append(LinearMove(node, 10, 1.0f));
  s.WhenDone([&] { ++completions; });
  RunFor(0.5);
  // Killed halfway through the first move, yet the node lands on the end of the second, and the
  // sequence's own completion still runs once.
  s.Kill(true);
  EXPECT_EQ(X(), 10.0f);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, ASequenceEndsQuietlyWhenANestedTargetIsDestroyed) {
  CapturingLogSink log;
  SceneNode* doomed = world.CreateNode("Doomed");
  Sequence s = tweens.CreateSequence();
  s.Append(LinearMove(doomed, 10, 1.0f)).AppendCall(Mark("after"));
  // The later callback and the kill hook both write to the trace, so an empty trace shows that
  // neither ran.
  s.WhenKilled(Mark("kill"));
  RunFor(0.5);
  // Destroyed halfway through its move, while the sequence still has a tween aimed at it.
  world.Destroy(doomed);
  RunFor(1.0);
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SequenceTest, NestedTweensBelongToTheirSequence) {
  Sequence s = tweens.CreateSequence();
  Tween child = LinearMove(node, 10, 1.0f);
  s.Append(child);
  EXPECT_TRUE(child.IsNested());
  // Kill and Pause have no effect on a nested tween, as the move still reaches 10 below, whereas
  // changing its settings throws.
  child.Kill();
  child.Pause();
  EXPECT_THROW(child.WithDelay(1.0f), InvalidOperationError);
  EXPECT_EQ(tweens.ActiveCount(), 1);  // the sequence alone
  RunFor(1.0);
  EXPECT_EQ(X(), 10.0f);
  EXPECT_FALSE(child.IsActive());  // gone with its sequence
}

TEST_F(SequenceTest, StructureFaults) {
  Sequence running = tweens.CreateSequence();
  running.Append(LinearMove(node, 1, 1.0f));
  Tween started = tweens.Scale(node, 2.0f, 1.0f);
  // This frame sets both running and started going, which is what makes the first two calls below
  // faults: one adds to a running sequence, the other nests a running tween.
  Frames(1);
  Sequence fresh = tweens.CreateSequence();
  EXPECT_THROW(running.Append(tweens.Scale(node, 1.0f, 1.0f)), InvalidOperationError);
  EXPECT_THROW(fresh.Append(started), InvalidOperationError);
  // An endless tween has no end after which the next item could be placed.
  EXPECT_THROW(fresh.Append(tweens.Scale(node, 1.0f, 1.0f).Repeat(-1)), InvalidOperationError);
  EXPECT_THROW(fresh.Append(fresh), InvalidOperationError);
  EXPECT_THROW(fresh.Insert(-1.0f, tweens.Scale(node, 1.0f, 1.0f)), ArgumentOutOfRangeError);

  // A sequence takes tweens from its own world only; mixing worlds is reported as a bad argument.
  World other;
  SceneNode* elsewhere = other.CreateNode("Elsewhere");
  EXPECT_THROW(fresh.Append(TweenManager::For(other).Scale(elsewhere, 1.0f, 1.0f)), ArgumentError);

  Tween gone = tweens.Scale(node, 1.0f, 1.0f);
  gone.Kill();
  fresh.Append(gone);  // a stale handle adds nothing
  // Also shows that the refused calls above left nothing behind in fresh.
  EXPECT_EQ(fresh.Duration(), 0.0);
}

}  // namespace
