// Analytics delivery against a real HTTP server on this machine's loopback address: outages,
// server errors, throttling, resets, a slow server, batches too large, one bad event, and the
// player's consent.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/CurlUploadTransport.h"
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/EventUploader.h"
#include "support/LoopbackHttpServer.h"

using namespace Engine;
using namespace std::chrono_literals;
using Corvane::Testing::LoopbackHttpServer;
using Corvane::Testing::TempDir;
using json = nlohmann::ordered_json;
using Reply = LoopbackHttpServer::Reply;
using Request = LoopbackHttpServer::Request;

namespace {

// Exercises the uploader with real HTTP requests: a client queues events in a temporary folder,
// the uploader sends them through curl to a loopback server, and a scripted handler picks the
// answers. Each event's insert_id ties the ends together, so the tests compare the ids still
// queued, the ids in the request bodies and the ids the handler accepted, order included.
// Uploading runs beside the test thread, so a test polls for the outcome and then stops the
// uploader before reading the final state. Where the exact batch matters, the ids are noted before
// consent is given, because the queue may start to drain right after.
constexpr const char* KEY = "0123456789abcdef0123456789abcdef";

// Retries in milliseconds, so that a test sees several; Retry-After may still ask for seconds.
UploadTimings Fast() {
  UploadTimings t;
  t.firstRetry = 20ms;
  t.longestWait = 3000ms;
  // Well above the 3 s that the exit test allows Stop(), so that test cannot pass merely because
  // the hanging request timed out.
  t.requestTimeout = 10000ms;
  return t;
}

// Keeps the order of the events in the body. at() throws on a missing field, so a malformed
// request cannot pass as a shorter list.
std::vector<std::string> IdsOf(const std::string& body) {
  const json doc = json::parse(body);
  std::vector<std::string> ids;
  for (const auto& e : doc.at("events")) ids.push_back(e.at("insert_id").get<std::string>());
  return ids;
}

// The same for a client's queue, so that queue and request compare as plain vectors: a lost,
// repeated or reordered event makes them unequal.
std::vector<std::string> IdsOf(const std::vector<json>& events) {
  std::vector<std::string> ids;
  for (const auto& e : events) ids.push_back(e.at("insert_id").get<std::string>());
  return ids;
}

// What the service took: the events of every request it answered with 200, in order.
class Service {
 public:
  // `answer(n, request)` for the n-th request (from 0); 200 unless it says otherwise.
  explicit Service(LoopbackHttpServer& server, std::function<Reply(int, const Request&)> answer = {}) {
    // The handler holds `this` and stays in the server, so no request may arrive once this object
    // is gone, unless another Service has replaced the handler.
    server.SetHandler([this, answer](const Request& request) {
      // Requests are handled while the test thread may call Accepted(). Holding the lock across
      // the answer and the count also gives each request its own n.
      std::lock_guard lock(mutex_);
      Reply reply = answer ? answer(count_, request) : Reply{};
      ++count_;
      // A reply that only sets `reset` still has status 200, so both are checked. A reply with
      // `hold` counts as accepted here already, before it is released.
      if (reply.status == 200 && !reply.reset) {
        for (const std::string& id : IdsOf(request.body)) accepted_.push_back(id);
      }
      return reply;
    });
  }
  std::vector<std::string> Accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
  }

 private:
  mutable std::mutex mutex_;
  int count_ = 0;
  std::vector<std::string> accepted_;
};

bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so it is tried at least once, and once more after
  // the last sleep.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class EventUploaderTest : public ::testing::Test {
 protected:
  // A launch of the game: a client over the folder, started, with the player's consent, and
  // its uploader.
  std::unique_ptr<EventAnalyticsClient> Launch(const std::string& url, UploadConsent consent = UploadConsent::Given) {
    auto client = std::make_unique<EventAnalyticsClient>(dir.Path());
    client->SetServerUrl(url);
    client->Init(KEY);
    // Set before the uploader exists: with Given, events may leave as soon as they are logged;
    // with Unanswered, a test can fill the queue first and release it as one backlog.
    client->SetUploadConsent(consent);
    // The uploader works on this very client, which the caller owns, so a test calls Stop() before
    // letting the client go. A second launch replaces the previous uploader here.
    uploader = std::make_unique<EventUploader>(*client, std::make_unique<CurlUploadTransport>(), Fast());
    return client;
  }
  // `from` continues the level ids over several calls: a count of 2 from 5 logs levels 5 and 6.
  void LogEvents(EventAnalyticsClient& client, int count, int from = 0) {
    for (int i = from; i < from + count; ++i) client.LogEvent("level_started", json{{"level_id", i}});
  }
  // The queue as the next launch reads it from the disk.
  std::vector<json> OnDisk() { return EventAnalyticsClient(dir.Path()).PendingEvents(); }

  CapturingLogSink log;
  TempDir dir;
  LoopbackHttpServer server;
  // Declared last and so destroyed first, before the server, the folder and the log sink.
  std::unique_ptr<EventUploader> uploader;
};

TEST_F(EventUploaderTest, ABacklogFromAnOutageIsDeliveredByTheNextLaunchEachEventOnce) {
  std::vector<std::string> firstRun;
  {
    // The service is down for the whole first launch.
    auto client = Launch("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::FreePort()) + "/2/httpapi");
    LogEvents(*client, 5);
    // Two requests mean at least one retry, which makes the single warning checked below
    // meaningful.
    ASSERT_TRUE(Eventually([&] { return uploader->RequestCount() >= 2; })) << "it kept trying";
    uploader->Stop();
    firstRun = IdsOf(client->PendingEvents());
  }
  ASSERT_EQ(firstRun.size(), 5u);
  EXPECT_EQ(IdsOf(OnDisk()), firstRun) << "nothing lost to the outage";
  EXPECT_EQ(log.Count(LogLevel::Warning, "Analytics upload failed"), 1) << "one warning for the run of failures";

  // The next launch, with the service back: the backlog goes first, then the launch's own.
  Service service(server);
  // Left unanswered so that the old and new events can be listed together before any of them is
  // sent.
  auto client = Launch(server.Url(), UploadConsent::Unanswered);
  LogEvents(*client, 2, 5);
  const std::vector<std::string> expected = IdsOf(client->PendingEvents());
  // Must hold before std::equal below, which reads as many ids from `expected` as `firstRun` has.
  ASSERT_EQ(expected.size(), 7u);
  EXPECT_TRUE(std::equal(firstRun.begin(), firstRun.end(), expected.begin()));
  client->SetUploadConsent(UploadConsent::Given);
  ASSERT_TRUE(Eventually([&] { return client->PendingCount() == 0; }));
  uploader->Stop();
  EXPECT_EQ(service.Accepted(), expected) << "oldest first, each once";
  EXPECT_TRUE(OnDisk().empty());
  for (const Request& r : server.Requests()) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/2/httpapi");
    EXPECT_EQ(r.Header("content-type"), "application/json");
    EXPECT_EQ(json::parse(r.body).at("api_key"), KEY);
  }
}

TEST_F(EventUploaderTest, ServerErrorsAndResetsAreRetriedWithTheSameBatchUntilItIsTaken) {
  struct Case {
    const char* name;
    std::function<Reply(int)> failure;  // the answer to each of the first three requests
  };
  const Case cases[] = {
      {"500", [](int) { return Reply::Status(500, "oops"); }},
      {"503 then 502", [](int n) { return Reply::Status(n == 0 ? 503 : 502); }},
      {"connection reset mid-request", [](int) {
         Reply r;
         r.reset = true;
         return r;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder and server for each case, so that request numbers start at 0 and no events carry
    // over. The log is the fixture's and spans all the cases.
    TempDir folder;
    LoopbackHttpServer local;
    // Requests 0, 1 and 2 fail and request 3 is taken, hence the four requests expected below.
    Service service(local, [&](int n, const Request&) { return n < 3 ? c.failure(n) : Reply{}; });
    auto client = std::make_unique<EventAnalyticsClient>(folder.Path());
    client->SetServerUrl(local.Url());
    client->Init(KEY);
    LogEvents(*client, 4);
    const std::vector<std::string> ids = IdsOf(client->PendingEvents());
    // The four events are queued and consent is given before the uploader is built, so its first
    // batch already holds them all.
    client->SetUploadConsent(UploadConsent::Given);
    EventUploader up(*client, std::make_unique<CurlUploadTransport>(), Fast());
    ASSERT_TRUE(Eventually([&] { return client->PendingCount() == 0; }));
    up.Stop();
    EXPECT_EQ(service.Accepted(), ids);
    const auto requests = local.Requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const Request& r : requests) EXPECT_EQ(IdsOf(r.body), ids) << "a retry sends the same events, same ids";
    EXPECT_TRUE(EventAnalyticsClient(folder.Path()).PendingEvents().empty());
  }
  // One such line from each of the three cases.
  EXPECT_GE(log.Count(LogLevel::Info, "4 events delivered after 3 failed attempts"), 3);
}

TEST_F(EventUploaderTest, ThrottlingWaitsAsLongAsRetryAfterAsks) {
  Service service(server, [](int n, const Request&) {
    Reply r;
    if (n == 0) {
      r.status = 429;
      r.headers = {{"Retry-After", "1"}};
    }
    return r;
  });
  auto client = Launch(server.Url());
  LogEvents(*client, 3);
  ASSERT_TRUE(Eventually([&] { return client->PendingCount() == 0; }));
  uploader->Stop();
  // The gap is measured by arrival times at the server; the limit of 990 ms leaves 10 ms of slack
  // on the second asked for.
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The back-off alone would have come back after some 20 ms.
  EXPECT_GE(requests[1].received - requests[0].received, 990ms);
  EXPECT_EQ(service.Accepted().size(), 3u);
}

TEST_F(EventUploaderTest, ASlowServerNeverHoldsUpTheFrames) {
  Service service(server, [](int n, const Request&) {
    Reply r;
    r.hold = n == 0;  // the first answer waits until the test lets it go
    return r;
  });
  auto client = Launch(server.Url());
  LogEvents(*client, 1);
  ASSERT_TRUE(server.WaitUntilHolding(10s));
  // Frames go on meanwhile: each one's analytics calls return while the request hangs.
  for (int frame = 0; frame < 240; ++frame) {
    // Frames 0, 20, up to 220 log an event: 12 in all, which with the one being sent makes the 13
    // pending below. An event stays queued until its request is answered.
    if (frame % 20 == 0) client->LogEvent("level_stage_completed", json{{"stage_id", frame}});
    uploader->Pump();
  }
  EXPECT_TRUE(server.Holding()) << "all those frames ran while the request was still unanswered";
  EXPECT_EQ(server.RequestCount(), 1u) << "one request at a time";
  EXPECT_EQ(client->PendingCount(), 13u);
  const std::vector<std::string> ids = IdsOf(client->PendingEvents());
  server.Release();
  ASSERT_TRUE(Eventually([&] { return client->PendingCount() == 0; }));
  uploader->Stop();
  EXPECT_EQ(service.Accepted(), ids);
}

TEST_F(EventUploaderTest, ABatchTooLargeIsHalvedUntilTheServiceTakesIt) {
  constexpr size_t MOST = 10;  // what this service takes in one request
  Service service(server, [](int, const Request& request) {
    return IdsOf(request.body).size() > MOST ? Reply::Status(413, "{\"code\":413}") : Reply{};
  });
  // Consent waits until all 40 events are queued, so that the first request carries the whole
  // backlog.
  auto client = Launch(server.Url(), UploadConsent::Unanswered);
  LogEvents(*client, 40);
  const std::vector<std::string> ids = IdsOf(client->PendingEvents());
  client->SetUploadConsent(UploadConsent::Given);
  ASSERT_TRUE(Eventually([&] { return client->PendingCount() == 0; }));
  uploader->Stop();
  EXPECT_EQ(service.Accepted(), ids) << "every event once, oldest first";
  const auto requests = server.Requests();
  // 40 and then 20 events are over MOST and get a 413; 10 are taken. The other 30 follow in later
  // requests, whose number is left open.
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(IdsOf(requests[0].body).size(), 40u);
  EXPECT_EQ(IdsOf(requests[1].body).size(), 20u);
  EXPECT_EQ(IdsOf(requests[2].body).size(), 10u);
}

TEST_F(EventUploaderTest, OneInvalidEventIsDroppedAloneAndTheRestAreDelivered) {
  Service service(server, [](int n, const Request&) {
    // The first request's fourth event has a field the service will not take.
    return n == 0 ? Reply::Status(400, R"({"code":400,"error":"Invalid field values on some events",)"
                                       R"("events_with_invalid_fields":{"time":[3]}})")
                  : Reply{};
  });
  auto client = Launch(server.Url(), UploadConsent::Unanswered);
  LogEvents(*client, 3);
  // Fourth in the queue after levels 0 to 2, so it sits at index 3, the index the 400 answer
  // names. Levels 3 and 4 follow it, to show that later events survive too.
  client->LogEvent("level_failed", json{{"secret_detail", "do-not-log-me"}});
  LogEvents(*client, 2, 3);
  std::vector<std::string> ids = IdsOf(client->PendingEvents());
  const std::string bad = ids[3];
  client->SetUploadConsent(UploadConsent::Given);
  ASSERT_TRUE(Eventually([&] { return client->PendingCount() == 0; }));
  uploader->Stop();
  ids.erase(ids.begin() + 3);
  EXPECT_EQ(service.Accepted(), ids);
  // The warning identifies the event by its insert_id and, as the next check shows, its type.
  EXPECT_EQ(log.Count(LogLevel::Warning, bad), 1) << "one line for the dropped event";
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"level_failed\""), 1);
  EXPECT_FALSE(log.Contains("do-not-log-me")) << "never its properties";
  EXPECT_TRUE(OnDisk().empty());
}

TEST_F(EventUploaderTest, ARefusedKeyStopsUploadsForTheSessionWithOneLine) {
  // The answer repeats the key, so that logging the server's text unfiltered would be caught by
  // the last check.
  Service service(server, [](int, const Request&) { return Reply::Status(401, std::string(R"({"error":"Invalid API key: )") + KEY + "\"}");
  });
  auto client = Launch(server.Url());
  LogEvents(*client, 2);
  ASSERT_TRUE(Eventually([&] { return uploader->StoppedForSession(); }));
  LogEvents(*client, 2, 2);
  // Ten times the first retry wait, time enough for an unwanted request to show up.
  std::this_thread::sleep_for(200ms);
  uploader->Stop();
  EXPECT_EQ(server.RequestCount(), 1u) << "no more requests this session";
  EXPECT_EQ(OnDisk().size(), 4u) << "the events wait for a launch with a good key";
  EXPECT_EQ(log.Count(LogLevel::Error, "Analytics uploads stop for this session"), 1);
  // Without entries the loop below would pass without checking anything.
  ASSERT_FALSE(log.Entries().empty());
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(KEY), std::string::npos) << entry.message;
}

TEST_F(EventUploaderTest, NothingLeavesBeforeAYesAndANoDeletesTheQueue) {
  Service service(server);
  {
    auto client = Launch(server.Url(), UploadConsent::Unanswered);
    LogEvents(*client, 3);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(server.RequestCount(), 0u) << "not asked yet: nothing sent";
    EXPECT_EQ(client->PendingCount(), 3u) << "but kept, for a later yes";
    // Takes effect before the call returns: memory and disk are checked right after, with no
    // polling.
    client->SetUploadConsent(UploadConsent::Refused);
    EXPECT_EQ(client->PendingCount(), 0u);
    EXPECT_TRUE(OnDisk().empty()) << "deleted from the disk too";
    LogEvents(*client, 2, 3);
    EXPECT_EQ(client->PendingCount(), 0u) << "after a no nothing more is kept";
    uploader->Stop();
  }
  EXPECT_EQ(server.RequestCount(), 0u);

  // The next launch asks and gets a yes: what was queued meanwhile goes.
  auto client = Launch(server.Url(), UploadConsent::Unanswered);
  LogEvents(*client, 2);
  const std::vector<std::string> ids = IdsOf(client->PendingEvents());
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(server.RequestCount(), 0u);
  client->SetUploadConsent(UploadConsent::Given);
  ASSERT_TRUE(Eventually([&] { return client->PendingCount() == 0; }));
  uploader->Stop();
  EXPECT_EQ(service.Accepted(), ids);
}

TEST_F(EventUploaderTest, TheExitFlushSendsTheLastEventsAndGivesUpOnAServerThatHangs) {
  {
    // The player agrees just before closing the game: the exit's flush sends what waits.
    Service service(server);
    auto client = Launch(server.Url(), UploadConsent::Unanswered);
    LogEvents(*client, 3);
    const std::vector<std::string> ids = IdsOf(client->PendingEvents());
    client->SetUploadConsent(UploadConsent::Given);
    // No polling before this: whatever the uploader has not yet sent must be delivered by the time
    // Stop() returns.
    uploader->Stop();
    EXPECT_EQ(service.Accepted(), ids);
    EXPECT_TRUE(OnDisk().empty());
  }
  // A server that never answers: the exit gives up on it within its budget.
  Service hanging(server, [](int, const Request&) {
    Reply r;
    r.hold = true;
    return r;
  });
  auto client = Launch(server.Url());
  LogEvents(*client, 2);
  // Makes sure that Stop() meets a request already under way rather than an idle uploader.
  ASSERT_TRUE(server.WaitUntilHolding(10s));
  const std::vector<std::string> ids = IdsOf(client->PendingEvents());
  const auto start = std::chrono::steady_clock::now();
  uploader->Stop();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, 3s) << "the exit does not wait for the network";
  EXPECT_FALSE(uploader->IsRunning());
  EXPECT_EQ(IdsOf(OnDisk()), ids) << "unanswered: they wait for the next launch";
}

TEST_F(EventUploaderTest, EventsTheFullQueueDroppedAreCountedWhenTheNextBatchGoes) {
  Service service(server);
  // Built by hand instead of through Launch(), to pass a queue limit of 10.
  auto client = std::make_unique<EventAnalyticsClient>(dir.Path(), 10);
  client->SetServerUrl(server.Url());
  client->Init(KEY);
  LogEvents(*client, 25);
  // Worked out from what is left rather than assumed: if 10 of the 25 remained, 15 were dropped.
  // The log line must name the same number.
  const size_t dropped = 25 - client->PendingCount();
  ASSERT_GT(dropped, 0u);
  client->SetUploadConsent(UploadConsent::Given);
  EventUploader up(*client, std::make_unique<CurlUploadTransport>(), Fast());
  ASSERT_TRUE(Eventually([&] { return client->PendingCount() == 0; }));
  up.Stop();
  EXPECT_EQ(log.Count(LogLevel::Info, std::to_string(dropped) + " older events were dropped unsent"), 1);
}

}  // namespace
