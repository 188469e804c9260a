/*
 * Checks the analytics client, which stamps each logged event with the device, session, time, a
 * running number and an insert id and queues it on the disk, whether or not uploads are
 * configured. The address is set before Init, which takes the key and, with session tracking on,
 * queues the session's start event. Further clients over the same folder play the next launch, and
 * a capturing log shows that the key and the address stay out of every message.
 */
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/EventQueueFile.h"

using namespace Engine;
using Corvane::Testing::TempDir;
using json = nlohmann::ordered_json;

namespace {

// Made-up values in the forms the service uses; what matters is that neither reaches the log.
constexpr const char* API_KEY = "0123456789abcdef0123456789abcdef";
constexpr const char* ENDPOINT = "https://analytics.example.test/2/httpapi";

// The types in queue order, so that one comparison covers which events wait, how many and in what
// order.
std::vector<std::string> Types(const EventAnalyticsClient& client) {
  std::vector<std::string> types;
  for (const auto& e : client.PendingEvents()) types.push_back(e.at("event_type").get<std::string>());
  return types;
}

TEST(EventAnalyticsClientTest, EventsWaitOnTheDiskWithWhatTheUploaderNeeds) {
  TempDir dir;
  // Readings of the clock before and after the first client bound the time of each event, so no
  // exact value has to be known.
  int64_t before = EventQueueFile::NowMilliseconds();
  int64_t session = 0;
  {
    EventAnalyticsClient client(dir.Path());
    client.SetServerUrl(ENDPOINT);
    client.SetTrackSessionEvents(true);
    client.Init(API_KEY);
    EXPECT_TRUE(client.IsUploadConfigured());
    session = client.SessionId();
    EXPECT_GE(session, before);
    client.LogEvent("level_failed", json{{"level_id", 4}, {"stage_id", 7}});
    // Null properties are accepted and stored as an empty object, which the check of events[2]
    // below confirms.
    client.LogEvent("tutorial_started", nullptr);
    client.EndSession();
    client.LogEvent("after");
    // An empty type, or properties that are not an object, throw and queue nothing: the list of
    // types below has no trace of them.
    EXPECT_THROW(client.LogEvent(""), ArgumentError);
    EXPECT_THROW(client.LogEvent("level_started", json::array({1})), ArgumentError);
  }
  int64_t after = EventQueueFile::NowMilliseconds();

  // A second client over the same folder is the next launch: it sees everything.
  EventAnalyticsClient next(dir.Path());
  ASSERT_EQ(Types(next), (std::vector<std::string>{EventAnalyticsClient::SESSION_START_EVENT, "level_failed",
                                                   "tutorial_started", EventAnalyticsClient::SESSION_END_EVENT,
                                                   "after"}));
  const auto& events = next.PendingEvents();
  EXPECT_EQ(events[1].at("event_properties").dump(), R"({"level_id":4,"stage_id":7})") << "properties keep their order";
  EXPECT_EQ(events[2].at("event_properties"), json::object());
  std::set<std::string> insertIds;
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& e = events[i];
    EXPECT_EQ(e.at("device_id"), DeviceId::LoadOrCreate(dir.Path()));
    // Events 0 to 3 run from the session's start to its end and carry its id. The fifth was logged
    // after EndSession and gets NO_SESSION.
    EXPECT_EQ(e.at("session_id"), i < 4 ? session : EventAnalyticsClient::NO_SESSION);
    // Numbers start at 1 and count the client's own session events as well.
    EXPECT_EQ(e.at("event_id"), static_cast<int64_t>(i + 1));
    int64_t time = e.at("time").get<int64_t>();
    EXPECT_TRUE(time >= before && time <= after) << time;
    insertIds.insert(e.at("insert_id").get<std::string>());
  }
  EXPECT_EQ(insertIds.size(), events.size()) << "every event has its own insert id";

  // Takes the four oldest off the disk too, so a third client finds only the fifth.
  next.Acknowledge(4);
  EXPECT_EQ(Types(EventAnalyticsClient(dir.Path())), (std::vector<std::string>{"after"}));
}

TEST(EventAnalyticsClientTest, WithoutAKeyOrAnAllowedAddressUploadsAreOffButEventsStillQueue) {
  struct Case {
    const char* name;
    const char* endpoint;
    const char* key;
    bool configured;
  };
  const Case cases[] = {
      {"no key", ENDPOINT, "", false},
      {"no address", "", API_KEY, false},
      {"plain http", "http://analytics.example.test/2/httpapi", API_KEY, false},
      {"plain http to this machine", "http://127.0.0.1:8080/2/httpapi", API_KEY, true},
      {"both set", ENDPOINT, API_KEY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    CapturingLogSink log;
    EventAnalyticsClient client(dir.Path());
    client.SetServerUrl(c.endpoint);
    client.Init(c.key);
    client.LogEvent("session_start");
    client.LogEvent("level_started", json{{"level_id", 1}});
    EXPECT_EQ(client.IsUploadConfigured(), c.configured);
    // The notice may come at either level, so both are added up. It must appear once although two
    // events are logged after Init.
    EXPECT_EQ(log.Count(LogLevel::Info, "uploads are off") + log.Count(LogLevel::Warning, "uploads are off"),
              c.configured ? 0 : 1);
    // Just the two events logged here: without SetTrackSessionEvents the client adds none of its
    // own.
    EXPECT_EQ(client.PendingEvents().size(), 2u);
  }
}

TEST(EventAnalyticsClientTest, TheKeyAndTheAddressNeverReachTheLog) {
  // The second key does not have the usual form, so a message that complains about it must not
  // quote it either.
  for (const char* key : {API_KEY, "not-a-key-but-still-secret"}) {
    SCOPED_TRACE(key);
    TempDir dir;
    CapturingLogSink log;
    {
      EventAnalyticsClient client(dir.Path());
      client.SetServerUrl(ENDPOINT);
      client.SetLogging(true);
      client.SetTrackSessionEvents(true);
      client.Init(key);
      client.Init(key);  // ignored, with a warning
      client.LogEvent("level_completed", json{{"level_id", 2}});
      // An I/O failure's error line too.
      std::filesystem::remove(client.QueueFilePath());
      // A directory under the queue's name makes every write fail, for root as well, so the error
      // line is among the messages searched.
      std::filesystem::create_directory(client.QueueFilePath());
      client.LogEvent("level_exit", json{{"level_id", 3}});
      EXPECT_FALSE(client.Flush());
      client.EndSession();
    }
    // The client is destroyed by now, so anything it logs on its way out is searched too.
    ASSERT_GE(log.Entries().size(), 4u) << "the client did log: the check below means something";
    for (const auto& entry : log.Entries()) {
      EXPECT_EQ(entry.message.find(key), std::string::npos) << entry.message;
      EXPECT_EQ(entry.message.find("analytics.example.test"), std::string::npos) << entry.message;
    }
  }
}

}  // namespace
