/*
 * Checks what the game reports to analytics, in which order and with which parameters. Most tests
 * call the static Analytics functions or save a Player and read the calls back from a recording
 * back end, where a send follows each event and each profile report. The rest run the two real
 * back ends against their clients and look at what those have queued. The store, the data
 * directory, the enabled switch and the chosen back end are global, so the fixture and the tests
 * put back what they change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AppMetricsClient.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TempDir.h"
#include "game/analytics/AmplitudeAnalytics.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/AppMetricaAnalytics.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/model/Player.h"
#include "game/utils/Prefs.h"

using namespace Corvane::AnalyticsSystems;
using Corvane::AnalyticsSystems::Implementations::AmplitudeAnalytics;
using Corvane::AnalyticsSystems::Implementations::AppMetricaAnalytics;
using Corvane::Model::Player;
using Corvane::Testing::TempDir;
using Corvane::Utils::Prefs;
using CallKind = RecordingAnalytics::CallKind;
using json = nlohmann::ordered_json;

namespace {

// Goes through Add one entry at a time, so the list keeps the written order, which also shows in
// the JSON the clients queue.
EventParameters Params(std::initializer_list<EventParameters::Entry> entries) {
  EventParameters p;
  for (const auto& [name, value] : entries) p.Add(name, value);
  return p;
}

// A call as the tests write it down: a profile report "profile", a buffer send "send", an event
// by its name.
std::vector<std::string> Trace(const RecordingAnalytics& analytics) {
  // Flattens the calls to plain names, so one vector comparison covers kind, order and number of
  // calls. Parameters and profiles are left out and checked separately.
  std::vector<std::string> trace;
  for (const auto& c : analytics.Calls()) {
    trace.push_back(c.kind == CallKind::ReportUserProfile ? "profile"
                    : c.kind == CallKind::SendEventsBuffer ? "send"
                                                           : c.eventName);
  }
  return trace;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  // The members store and dir are declared before previousStore_, so both exist when the global
  // store is switched over.
  AnalyticsTest() : previousStore_(Engine::PrefsStore::SetGlobal(&store)) { Engine::DataDirectory::Init(dir.Path()); }
  // Runs before the members are destroyed, so the global pointer is off the fixture's store while
  // that still exists. The switch goes back on because a test may have left it off.
  ~AnalyticsTest() override {
    Analytics::SetEnabled(true);
    Engine::DataDirectory::Reset();
    Engine::PrefsStore::SetGlobal(previousStore_);
  }

  // The application controller's start-up, as far as the record and analytics go.
  Player Launch() {
    Player player = Player::Load();
    // Takes the count before it is raised: a new player reports session 1 and is saved with 2,
    // which the next launch then reports.
    Analytics::SessionStart(player.SessionCount);
    player.SessionCount += 1;
    player.Save();
    return player;
  }

  TempDir dir;
  Engine::PrefsStore store{dir.Path()};
  // The tests never install this by hand, yet Analytics calls arrive here: constructing a recorder
  // is enough to make it the target.
  RecordingAnalytics analytics;

 private:
  Engine::PrefsStore* previousStore_;
};

TEST_F(AnalyticsTest, AFirstLaunchSendsSessionFirstThenSessionStartAndTheNextOnlySessionStart) {
  Launch();
  // The leading profile and send come from Load, which finds no record and creates one.
  // SessionStart adds the two events with their sends, and the closing pair is the Save with the
  // raised count.
  EXPECT_EQ(Trace(analytics), (std::vector<std::string>{"profile", "send", "session_first", "send", "session_start",
                                                        "send", "profile", "send"}));
  auto events = analytics.Events();
  EXPECT_TRUE(events[0].parameters.Empty());
  EXPECT_EQ(events[1].parameters,
            Params({{"session_count", 1}, {"custom_id", Engine::DeviceId::LoadOrCreate(dir.Path())}}));
  // Compares the stored text as a whole, so renaming or reordering a field of the record fails
  // here.
  EXPECT_EQ(store.GetString(Prefs::PlayerDataKey),
            R"({"CompletedLevels":0,"SessionCount":2,"IsTutorialComplete":false,"WeaponsNameList":[],)"
            R"("weaponNameRightHand":"","weaponNameLeftHand":"","weaponProgress":0.0})");

  // Forgets the calls but not the store, so this launch loads the saved count of 2 and
  // session_first is not sent again.
  analytics.Clear();
  Launch();
  ASSERT_EQ(analytics.EventNames(), std::vector<std::string>{"session_start"});
  EXPECT_EQ(analytics.Events()[0].parameters,
            Params({{"session_count", 2}, {"custom_id", Engine::DeviceId::LoadOrCreate(dir.Path())}}));
}

TEST_F(AnalyticsTest, EachEventCarriesItsParametersInOrderAndIsSentAtOnce) {
  // One Analytics call with the event name and the parameters it must produce.
  struct Case {
    std::function<void()> send;
    const char* name;
    EventParameters parameters;
  };
  // The names do not always match the functions: LevelChunkCompleted goes out as
  // level_stage_completed, with the chunk number as stage_id.
  const Case cases[] = {
      {[] { Analytics::TutorialStarted(); }, "tutorial_started", {}},
      {[] { Analytics::TutorialCompleted(); }, "tutorial_completed", {}},
      {[] { Analytics::LevelStarted(3); }, "level_started", Params({{"level_id", 3}})},
      {[] { Analytics::LevelCompleted(4); }, "level_completed", Params({{"level_id", 4}})},
      {[] { Analytics::LevelFailed(4, 7); }, "level_failed", Params({{"level_id", 4}, {"stage_id", 7}})},
      {[] { Analytics::LevelExit(2); }, "level_exit", Params({{"level_id", 2}})},
      {[] { Analytics::LevelChunkCompleted(5, 2); }, "level_stage_completed",
       Params({{"level_id", 5}, {"stage_id", 2}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    analytics.Clear();
    c.send();
    // Clearing before each call makes this exact: one event and one send, with no profile in
    // between.
    EXPECT_EQ(Trace(analytics), (std::vector<std::string>{c.name, "send"}));
    EXPECT_EQ(analytics.Calls()[0].parameters, c.parameters);
  }
}

TEST_F(AnalyticsTest, ATutorialRunThenALostLevel) {
  // What the application controller reports and saves, step by step, for a new player who
  // plays the tutorial, finishes it, then dies in the third chunk.
  Player player = Launch();
  analytics.Clear();

  Analytics::TutorialStarted();  // the level starts with the tutorial not complete
  player.IsTutorialComplete = true;
  // Saving the record also reports it, which is the profile and send between the two tutorial
  // events below.
  player.Save();
  Analytics::TutorialCompleted();
  Analytics::LevelStarted(1);  // the tutorial run is level 1, not reported when it began
  // No level has been completed yet, so this reports 0 + 1 = 1, the same level as the line before.
  Analytics::LevelFailed(player.CompletedLevels + 1, 3);
  player.SetWeaponProgress(player.WeaponProgress() + 5.0f);
  player.Save();

  EXPECT_EQ(Trace(analytics),
            (std::vector<std::string>{"tutorial_started", "send", "profile", "send", "tutorial_completed", "send",
                                      "level_started", "send", "level_failed", "send", "profile", "send"}));
  auto events = analytics.Events();
  // Events leaves out profiles and sends, so index 2 is level_started. Calls counts everything,
  // and there index 2 is the first profile report.
  EXPECT_EQ(events[2].parameters, Params({{"level_id", 1}}));
  EXPECT_EQ(events[3].parameters, Params({{"level_id", 1}, {"stage_id", 3}}));
  ASSERT_TRUE(analytics.Calls()[2].profile);
  EXPECT_TRUE(analytics.Calls()[2].profile->IsTutorialComplete);
  // The last call is the send that follows the profile, so the profile is one before it.
  const auto& lastProfile = analytics.Calls()[analytics.Calls().size() - 2];
  ASSERT_TRUE(lastProfile.profile);
  EXPECT_EQ(lastProfile.profile->WeaponProgress(), 5.0f);
}

TEST_F(AnalyticsTest, EveryEventStartsWithAnEmptyParameterList) {
  // Disabled: events are dropped with their parameters, profiles still go out.
  Analytics::SetEnabled(false);
  // Leaves level_id 2 and stage_id 3 behind if dropped parameters were not cleared. They would
  // then turn up in the level_exit event below, which must hold level_id 5 alone.
  Analytics::LevelFailed(2, 3);
  Analytics::SessionStart(1);
  Analytics::UpdateProfile(Player());
  EXPECT_EQ(Trace(analytics), (std::vector<std::string>{"profile", "send"}));
  Analytics::SetEnabled(true);
  Analytics::LevelExit(5);
  EXPECT_EQ(analytics.Events().at(0).parameters, Params({{"level_id", 5}}));

  // A back end that throws does not leave its event's parameters behind either.
  struct ThrowingAnalytics : RecordingAnalytics {
    void ReportEvent(const std::string&, const EventParameters&) override { throw std::runtime_error("sdk down"); }
  };
  {
    // Takes over from the fixture's recorder while the block lasts. After it, calls reach the
    // fixture's recorder again, as the next event shows.
    ThrowingAnalytics throwing;
    EXPECT_THROW(Analytics::LevelFailed(2, 3), std::runtime_error);
  }
  analytics.Clear();
  Analytics::LevelCompleted(2);
  EXPECT_EQ(analytics.Events().at(0).parameters, Params({{"level_id", 2}}));
}

TEST_F(AnalyticsTest, TheEventAnalyticsBackEndSetsItsClientUpAndHandsItTheEvents) {
  Engine::CapturingLogSink log;  // the client's own logging is on
  Engine::EventAnalyticsClient client(dir.Path());
  Engine::Settings settings;
  settings.SetAnalyticsEndpoint("https://analytics.example.test/2/httpapi");
  settings.SetAnalyticsApiKey("0123456789abcdef0123456789abcdef");
  // The constructor does the whole set-up, so the checks below need no further call.
  AmplitudeAnalytics backEnd(client, settings);
  EXPECT_EQ(client.ServerUrl(), "https://analytics.example.test/2/httpapi");
  EXPECT_TRUE(client.Logging());
  EXPECT_TRUE(client.TrackSessionEvents());
  EXPECT_TRUE(client.IsInitialised());
  EXPECT_TRUE(client.IsUploadConfigured());
  // Counted after the set-up, so the comparison below measures only what the three back end calls
  // add.
  size_t queued = client.PendingEvents().size();  // the client's own session start

  backEnd.ReportEvent("level_failed", Params({{"level_id", 4}, {"stage_id", 7}}));
  backEnd.SendEventsBuffer();
  backEnd.ReportUserProfile(Player());
  ASSERT_EQ(client.PendingEvents().size(), queued + 1) << "only the event reaches the client";
  const auto event = client.PendingEvents().back();
  EXPECT_EQ(event.at("event_type"), "level_failed");
  // Compared as text, which also pins the order of the properties.
  EXPECT_EQ(event.at("event_properties").dump(), R"({"level_id":4,"stage_id":7})");
}

TEST_F(AnalyticsTest, TheAppMetricsBackEndReportsEventsAndAnEmptyProfile) {
  AppMetricaAnalytics backEnd;
  Engine::AppMetricsClient& client = Engine::AppMetricsClient::Shared();
  // The shared client lives as long as the process and may hold records from earlier tests, so the
  // checks count from here and index from this value.
  size_t before = client.PendingRecords().size();
  backEnd.ReportEvent("session_start", Params({{"session_count", 2}, {"custom_id", "abc"}}));
  Player veteran;
  // Differs from a fresh record, so a value leaking into the reported profile would show.
  veteran.CompletedLevels = 9;
  backEnd.ReportUserProfile(veteran);
  backEnd.SendEventsBuffer();

  ASSERT_EQ(client.PendingRecords().size(), before + 2);
  const auto& event = client.PendingRecords()[before];
  EXPECT_EQ(event.at("name"), "session_start");
  EXPECT_EQ(event.at("parameters").dump(), R"({"session_count":2,"custom_id":"abc"})");
  EXPECT_EQ(client.PendingRecords()[before + 1].at("profile"), json::object()) << "nothing of the record goes in";
  EXPECT_TRUE(client.IsSendRequested());
}

TEST_F(AnalyticsTest, WithNothingInstalledTheGameReportsToTheEventAnalyticsClient) {
  Engine::CapturingLogSink log;
  // Passing null removes the recorder and hands it back. With nothing set, Implementation supplies
  // the built-in back end.
  IAnalytics* recorder = Analytics::SetImplementation(nullptr);
  IAnalytics& builtIn = Analytics::Implementation();
  // Put back before the first assertion, so a failure cannot leave the built-in back end in place
  // for later tests.
  Analytics::SetImplementation(recorder);
  EXPECT_NE(dynamic_cast<AmplitudeAnalytics*>(&builtIn), nullptr);
  // It started the shared client with this run's settings, and said so without the key.
  EXPECT_TRUE(Engine::EventAnalyticsClient::Shared().IsInitialised());
  const std::string& key = Engine::Settings::Current().AnalyticsApiKey();
  ASSERT_FALSE(key.empty()) << "the shipped defaults hold a key";
  // An empty log would let the loop below pass without having looked at a message.
  ASSERT_FALSE(log.Entries().empty());
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(key), std::string::npos) << entry.message;
}

}  // namespace
