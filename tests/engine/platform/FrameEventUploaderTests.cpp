// The web build's uploader, driven a frame at a time over a transport that only starts requests
// and is asked later (the browser's fetch, here a stand-in the test answers by hand) and a clock
// the test moves: the request format, back-offs, consent and a refused key.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/FrameEventUploader.h"

using namespace Engine;
using namespace std::chrono_literals;
using Corvane::Testing::TempDir;
using json = nlohmann::ordered_json;

namespace {

constexpr const char* KEY = "0123456789abcdef0123456789abcdef";
constexpr const char* URL = "http://127.0.0.1:9/2/httpapi";  // never connected to: the stand-in answers

// What the uploader asked of the transport; the test answers the running request.
struct Wire {
  std::vector<UploadRequest> started;
  std::optional<UploadAnswer> answer;  // handed over by the next Poll
  bool running = false;
  int cancels = 0;
};

class StandInTransport final : public IAsyncUploadTransport {
 public:
  explicit StandInTransport(Wire& wire) : wire_(wire) {}
  void Start(const UploadRequest& request) override {
    EXPECT_FALSE(wire_.running) << "one request at a time";
    wire_.started.push_back(request);
    wire_.running = true;
    wire_.answer.reset();
  }
  std::optional<UploadAnswer> Poll() override {
    if (!wire_.running || !wire_.answer) return std::nullopt;
    wire_.running = false;
    std::optional<UploadAnswer> answer = std::move(wire_.answer);
    wire_.answer.reset();
    return answer;
  }
  void Cancel() override {
    if (wire_.running) ++wire_.cancels;
    wire_.running = false;
  }

 private:
  Wire& wire_;
};

UploadAnswer Status(int status, std::string retryAfter = {}) {
  UploadAnswer answer;
  answer.status = status;
  answer.retryAfter = std::move(retryAfter);
  if (status == 0) answer.problem = "network error";
  return answer;
}

std::vector<std::string> IdsOf(const std::string& body) {
  const json doc = json::parse(body);
  std::vector<std::string> ids;
  for (const auto& e : doc.at("events")) ids.push_back(e.at("insert_id").get<std::string>());
  return ids;
}

std::vector<std::string> IdsOf(const std::vector<json>& events) {
  std::vector<std::string> ids;
  for (const auto& e : events) ids.push_back(e.at("insert_id").get<std::string>());
  return ids;
}

class FrameEventUploaderTest : public ::testing::Test {
 protected:
  void Launch(UploadConsent consent = UploadConsent::Given) {
    client = std::make_unique<EventAnalyticsClient>(dir.Path());
    client->SetServerUrl(URL);
    client->Init(KEY);
    client->SetUploadConsent(consent);
    UploadTimings timings;  // the game's own: 2 s doubling, up to 3 minutes
    uploader = std::make_unique<FrameEventUploader>(*client, std::make_unique<StandInTransport>(wire), timings,
                                                    [this] { return now; });
  }
  void LogEvents(int count) {
    for (int i = 0; i < count; ++i) client->LogEvent("level_started", json{{"level_id", i}});
  }
  // Frames over `span` of game time, the uploader pumped at the end of each.
  void Frames(std::chrono::milliseconds span) {
    const auto end = now + span;
    do {
      uploader->Pump();
      now += 8ms;
    } while (now < end);
  }
  std::vector<json> OnDisk() const { return EventAnalyticsClient(dir.Path()).PendingEvents(); }

  CapturingLogSink log;
  TempDir dir;
  Wire wire;
  FrameEventUploader::Clock::time_point now{std::chrono::hours(1)};
  std::unique_ptr<EventAnalyticsClient> client;  // before the uploader, which it outlives
  std::unique_ptr<FrameEventUploader> uploader;
};

TEST_F(FrameEventUploaderTest, TheQueueGoesInTheDesktopsRequestFormatWhileTheFramesRunOn) {
  Launch();
  LogEvents(3);
  const std::vector<std::string> ids = IdsOf(client->PendingEvents());
  uploader->Pump();
  ASSERT_EQ(wire.started.size(), 1u);
  const UploadRequest& request = wire.started[0];
  EXPECT_EQ(request.url, URL);
  const json body = json::parse(request.body);
  EXPECT_EQ(body.at("api_key"), KEY);
  EXPECT_EQ(IdsOf(request.body), ids);
  EXPECT_EQ(body.at("events").at(0).at("event_type"), "level_started");

  // The answer takes its time: frames go on, no second request, the queue is untouched.
  LogEvents(2);
  Frames(1s);
  EXPECT_EQ(wire.started.size(), 1u);
  EXPECT_EQ(OnDisk().size(), 5u);

  // Taken: exactly those leave the queue, on the disk too, and the two queued since go next.
  wire.answer = Status(200);
  uploader->Pump();
  ASSERT_EQ(wire.started.size(), 2u) << "the next batch at once";
  EXPECT_EQ(IdsOf(OnDisk()).size(), 2u);
  EXPECT_EQ(IdsOf(wire.started[1].body), IdsOf(OnDisk()));
  wire.answer = Status(200);
  uploader->Pump();
  EXPECT_TRUE(OnDisk().empty());
  EXPECT_EQ(uploader->RequestCount(), 2);
  EXPECT_EQ(log.Count(LogLevel::Info, "Analytics: 3 events delivered."), 1);
}

TEST_F(FrameEventUploaderTest, AFailureKeepsTheQueueAndSendsTheSameBatchAfterTheBackOff) {
  struct Case {
    const char* name;
    UploadAnswer failure;
    std::chrono::milliseconds notBefore;  // the shortest wait the rules allow
    std::chrono::milliseconds byThen;     // the longest
  };
  const Case cases[] = {
      {"500", Status(500), 1000ms, 2000ms},  // 2 s with jitter: between half and all of it
      {"no answer", Status(0), 1000ms, 2000ms},
      {"429 asking for 7 s", Status(429, "7"), 7000ms, 7000ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    Wire line;
    EventAnalyticsClient local(folder.Path());
    local.SetServerUrl(URL);
    local.Init(KEY);
    local.SetUploadConsent(UploadConsent::Given);
    FrameEventUploader up(local, std::make_unique<StandInTransport>(line), UploadTimings{}, [this] { return now; });
    local.LogEvent("level_started");
    up.Pump();
    ASSERT_EQ(line.started.size(), 1u);
    const std::vector<std::string> ids = IdsOf(line.started[0].body);
    line.answer = c.failure;
    up.Pump();
    const auto failedAt = now;
    EXPECT_EQ(IdsOf(EventAnalyticsClient(folder.Path()).PendingEvents()), ids) << "the queue is kept";
    local.LogEvent("level_failed");  // queued during the wait: it waits with the rest
    while (now < failedAt + c.notBefore - 10ms) {
      up.Pump();
      now += 8ms;
    }
    EXPECT_EQ(line.started.size(), 1u) << "no retry before the wait is out";
    while (now <= failedAt + c.byThen + 10ms && line.started.size() == 1) {
      up.Pump();
      now += 8ms;
    }
    ASSERT_EQ(line.started.size(), 2u) << "the retry came once the wait was out";
    const std::vector<std::string> retried = IdsOf(line.started[1].body);
    ASSERT_GE(retried.size(), ids.size());
    EXPECT_TRUE(std::equal(ids.begin(), ids.end(), retried.begin())) << "the same events, the same ids, oldest first";
    line.answer = Status(200);
    up.Pump();
    EXPECT_TRUE(EventAnalyticsClient(folder.Path()).PendingEvents().empty());
  }
  EXPECT_EQ(log.Count(LogLevel::Info, "delivered after 1 failed attempts"), 3);
}

TEST_F(FrameEventUploaderTest, NothingLeavesWithoutAYesAndANoAbandonsTheRunningRequest) {
  Launch(UploadConsent::Unanswered);
  LogEvents(3);
  Frames(3s);
  EXPECT_TRUE(wire.started.empty()) << "not asked yet: nothing sent";
  EXPECT_EQ(client->PendingCount(), 3u) << "but kept, for a later yes";

  client->SetUploadConsent(UploadConsent::Given);
  uploader->Pump();
  ASSERT_EQ(wire.started.size(), 1u) << "the yes wakes the uploader";
  client->SetUploadConsent(UploadConsent::Refused);
  uploader->Pump();
  EXPECT_EQ(wire.cancels, 1) << "the request under way is abandoned";
  EXPECT_TRUE(OnDisk().empty()) << "and the queue deleted";
  LogEvents(2);
  Frames(5s);
  EXPECT_EQ(wire.started.size(), 1u);
}

TEST_F(FrameEventUploaderTest, ARefusedKeyStopsUploadsForTheSessionAndTheKeyIsNeverLogged) {
  Launch();
  LogEvents(2);
  uploader->Pump();
  ASSERT_EQ(wire.started.size(), 1u);
  UploadAnswer refused = Status(401);
  refused.body = std::string(R"({"error":"Invalid API key: )") + KEY + "\"}";
  wire.answer = refused;
  uploader->Pump();
  EXPECT_TRUE(uploader->StoppedForSession());
  LogEvents(2);
  Frames(10s);
  EXPECT_EQ(wire.started.size(), 1u) << "no more requests this session";
  EXPECT_EQ(OnDisk().size(), 4u) << "the events wait for a launch with a good key";
  EXPECT_EQ(log.Count(LogLevel::Error, "Analytics uploads stop for this session"), 1);
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(KEY), std::string::npos) << entry.message;
}

TEST_F(FrameEventUploaderTest, StoppingAbandonsTheRunningRequestAndKeepsItsEvents) {
  Launch();
  LogEvents(2);
  uploader->Pump();
  ASSERT_TRUE(uploader->IsSending());
  const size_t waiting = client->PendingCount();
  uploader->Stop();
  EXPECT_EQ(wire.cancels, 1);
  wire.answer = Status(200);  // an answer after the stop counts for nothing
  uploader->Pump();
  EXPECT_EQ(OnDisk().size(), waiting) << "they go at the next launch";
  LogEvents(1);
  uploader->Pump();
  EXPECT_EQ(wire.started.size(), 1u);
}

}  // namespace
