/*
 * Drives a countdown timer by hand, passing elapsed seconds to Update, and checks the events it
 * sends and the time it reports. The fixture subscribes to the whole-second and timeout events and
 * writes both into one list of strings, so a test can assert their order as well as their content.
 * Taking the list also empties it, so a check sees only what happened since the last one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/utils/Timer.h"

using Corvane::Utils::ITimer;
using Corvane::Utils::Timer;
using Corvane::Utils::TimeSpan;

namespace {

// Records what a display watching the timer would see.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    ITimer& view = timer;
    view.Second.Subscribe([this](TimeSpan t) { events.push_back(t.ToString()); });
    view.Timeout.Subscribe([this] { events.push_back("timeout"); });
  }
  // The exchange leaves an empty list behind, so a check that forgets to take its events would
  // pass them on to the next one.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  Timer timer;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(TimerTest, ACountdownReportsEachWholeSecondAndZeroTwice) {
  timer.Start(3.0f);
  EXPECT_TRUE(timer.Running());
  EXPECT_EQ(timer.Time(), TimeSpan(0, 3));
  EXPECT_TRUE(Take().empty()) << "no event at the start";

  timer.Update(0.5f);
  // The shown second is rounded down: 3 - 0.5 leaves 2.5, reported as 00:02. The next steps leave
  // 1.5 and 0.5, and the last one passes zero, where 00:00 is reported again before the timeout.
  EXPECT_EQ(Take(), Events{"00:02"});
  timer.Update(1.0f);
  EXPECT_EQ(Take(), Events{"00:01"});
  timer.Update(1.0f);
  EXPECT_EQ(Take(), Events{"00:00"});
  timer.Update(1.0f);
  EXPECT_EQ(Take(), (Events{"00:00", "timeout"}));
  EXPECT_FALSE(timer.Running());
  // The last update overshot to -0.5, but the remaining time is held at 0.
  EXPECT_EQ(timer.TimeRaw(), 0.0f);
  EXPECT_EQ(timer.TimeLeftPercent(), 0.0f);

  timer.Update(1.0f);
  EXPECT_TRUE(Take().empty()) << "a stopped timer stays quiet";
}

// Running out exactly on 0 is running out: the timeout comes in that update, however the
// countdown got there.
TEST_F(TimerTest, ACountdownLandingExactlyOnZeroTimesOutInThatUpdate) {
  struct Case {
    float start;
    std::vector<float> updates;
    Events last;  // what the update reaching 0 reports
  };
  const std::vector<Case> cases = {
      {0.5f, {0.5f}, {"00:00", "timeout"}},
      {1.5f, {1.0f, 0.5f}, {"00:00", "timeout"}},  // 00:00 was shown with 0.5 left: then 0 exactly
      {1.0f, {1.0f}, {"00:00", "timeout"}},
      {0.0f, {0.0f}, {"00:00", "timeout"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    timer.Start(c.start);
    // Runs all updates but the last. Writing the bound as i + 1 keeps the unsigned arithmetic from
    // wrapping, and the Take after it drops these events so that only the final update is
    // compared.
    for (size_t i = 0; i + 1 < c.updates.size(); ++i) timer.Update(c.updates[i]);
    Take();
    timer.Update(c.updates.back());
    EXPECT_EQ(Take(), c.last);
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(timer.TimeRaw(), 0.0f);
  }
}

TEST_F(TimerTest, OnlyACrossedWholeSecondIsReported) {
  timer.Start(3.0f);
  timer.Update(0.0f);
  EXPECT_TRUE(Take().empty()) << "standing on a whole second is not below it";
  timer.Update(1.0f);
  EXPECT_EQ(Take(), Events{"00:02"});
  timer.Update(0.0f);
  EXPECT_TRUE(Take().empty());

  timer.Start(2.5f);
  timer.Update(0.4f);
  EXPECT_TRUE(Take().empty()) << "2.1 s left is still above 2";
  EXPECT_FLOAT_EQ(timer.TimeRaw(), 2.1f);
  timer.Update(0.2f);
  EXPECT_EQ(Take(), Events{"00:01"});

  timer.Start(90.0f);
  timer.Update(0.25f);
  EXPECT_EQ(Take(), Events{"01:29"});
  EXPECT_EQ(timer.Time(), TimeSpan(1, 29));
}

TEST_F(TimerTest, AddedTimeIsReportedAtTheNextUpdate) {
  timer.Start(5.5f);
  timer.AddTime(10);
  EXPECT_TRUE(Take().empty());
  // Time still shows the old 5 seconds because it follows the updates, not AddTime. After the next
  // update 15.4 s are left, shown as 00:15, and the fraction is taken of 15.5, so added time
  // raises the total too.
  EXPECT_EQ(timer.Time(), TimeSpan(0, 5));
  timer.Update(0.1f);
  EXPECT_EQ(Take(), Events{"00:15"});
  EXPECT_FLOAT_EQ(timer.TimeLeftPercent(), 15.4f / 15.5f);
}

TEST_F(TimerTest, PauseResetAndTheLimit) {
  // NaN compares unequal even to itself, so this needs isnan rather than an equality check.
  EXPECT_TRUE(std::isnan(timer.TimeLeftPercent())) << "never started";

  timer.Start(4.0f);
  timer.Pause();
  timer.Update(2.0f);
  EXPECT_EQ(timer.TimeRaw(), 4.0f);
  EXPECT_TRUE(Take().empty());
  timer.UnPause();
  timer.Update(2.0f);
  EXPECT_EQ(Take(), Events{"00:02"});
  EXPECT_FLOAT_EQ(timer.TimeLeftPercent(), 0.5f);

  try {
    timer.Start(3e9f);
    ADD_FAILURE() << "expected an overflow error";
  } catch (const Engine::OverflowError& e) {
    EXPECT_STREQ(e.what(), "Value passed in timer more that int.MaxValue");
  }
  EXPECT_EQ(timer.TimeRaw(), 2.0f) << "a refused start changes nothing";
  EXPECT_TRUE(timer.Running());
  // The largest int, 2147483647, has no exact float; the nearest one is 2^31, so a limit expressed
  // as a float lands on this value.
  EXPECT_NO_THROW(timer.Start(2147483648.0f)) << "2^31 itself is allowed";

  timer.Reset();
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(timer.TimeRaw(), 0.0f);
  EXPECT_EQ(timer.Time(), TimeSpan(0, 0));
  EXPECT_TRUE(Take().empty());
}

}  // namespace
