// The rules of analytics delivery, apart from any network: what goes into a request and what
// each answer of the service does to the queue and to the next request.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/EventUploadPolicy.h"
#include "engine/platform/UploadEndpoint.h"

using namespace Engine;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;

namespace {

constexpr const char* KEY = "0123456789abcdef0123456789abcdef";

// The insert id follows from n, so a batch can be compared with Ids; filler pads the properties to
// give the event a chosen size.
json Event(int n, const std::string& filler = {}) {
  json e = {{"event_type", "level_started"}, {"event_properties", {{"level_id", n}}}, {"insert_id", "id-" + std::to_string(n)}};
  if (!filler.empty()) e["event_properties"]["filler"] = filler;
  return e;
}

std::vector<json> Events(int count, const std::string& filler = {}) {
  std::vector<json> events;
  for (int i = 0; i < count; ++i) events.push_back(Event(i, filler));
  return events;
}

// The end is not included: Ids(0, 10) gives id-0 to id-9, the ids of Events(10).
std::vector<std::string> Ids(int from, int to) {
  std::vector<std::string> ids;
  for (int i = from; i < to; ++i) ids.push_back("id-" + std::to_string(i));
  return ids;
}

// The waits expected below follow from these two: a back-off that starts at one second and never
// passes sixty.
UploadTimings Timings() {
  UploadTimings t;
  t.firstRetry = 1000ms;
  t.longestWait = 60000ms;
  return t;
}

TEST(EventUploadPolicyTest, ABatchIsTheOldestEventsWithinTheLimitsWithTheKeyAndTheirInsertIds) {
  EventUploadPolicy policy(Timings(), 1);
  UploadBatch batch = policy.MakeBatch(Events(150), KEY);
  ASSERT_EQ(batch.insertIds, Ids(0, EventUploadPolicy::MAX_EVENTS));
  json body = json::parse(batch.body);
  EXPECT_EQ(body.at("api_key"), KEY);
  ASSERT_EQ(body.at("events").size(), EventUploadPolicy::MAX_EVENTS);
  EXPECT_EQ(body.at("events")[0], Event(0)) << "a record goes as it was queued, its insert_id with it";
  EXPECT_EQ(body.at("events")[99].at("insert_id"), "id-99");

  // Bigger events: the body stays within 512 KiB and the batch stops before the one that would not fit.
  const std::string filler(20 * 1024, 'x');
  batch = policy.MakeBatch(Events(40, filler), KEY);
  EXPECT_LE(batch.body.size(), EventUploadPolicy::MAX_BYTES);
  // Each event takes a little under 20,600 bytes, so 25 come to about 514,500 of the 524,288
  // allowed and a 26th would go past it.
  EXPECT_EQ(batch.insertIds, Ids(0, 25));
  // The first event left out would not have fitted, so the batch did not stop earlier than it had
  // to.
  EXPECT_GT(batch.body.size() + json(Event(25, filler)).dump().size(), EventUploadPolicy::MAX_BYTES);

  // One event larger than any request can never go: it is refused with a line, the rest still go.
  std::vector<json> events = {Event(0, std::string(EventUploadPolicy::MAX_BYTES, 'y')), Event(1)};
  batch = policy.MakeBatch(events, KEY);
  // The refused ids are listed apart from those in the batch, so the oversized event can be taken
  // off the queue without being sent. Left there, it would be the oldest event again in every
  // later batch.
  EXPECT_EQ(batch.refused, Ids(0, 1));
  EXPECT_EQ(batch.insertIds, Ids(1, 2));
  ASSERT_EQ(batch.lines.size(), 1u);
  EXPECT_NE(batch.lines[0].text.find("id-0"), std::string::npos);
  EXPECT_EQ(batch.lines[0].text.find("yyyy"), std::string::npos) << "never the properties";
}

TEST(EventUploadPolicyTest, EachAnswerDoesWhatItMeansToTheQueueAndTheNextRequest) {
  // Each row has exactly one of three outcomes: events leave the queue, the next request waits, or
  // sending stops. Status 0 stands for a request that got no HTTP answer at all.
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::vector<std::string> removed;
    bool waits;
    bool stops;
  };
  // The 3 is a position in the batch and not an id. This batch begins at id-0, so it means id-3;
  // the other nine events stay queued and may go again without a wait. Position 12, used in a row
  // below, lies outside the ten events and names none, so that answer stops the sending: the same
  // request would only be turned down again.
  const std::string oneBad = R"({"code":400,"error":"Invalid field values","events_with_invalid_fields":{"time":[3]}})";
  const Case cases[] = {
      {"accepted", 200, "{}", Ids(0, 10), false, false},
      {"no answer", 0, "", {}, true, false},
      {"server error", 500, "", {}, true, false},
      {"unavailable", 503, "", {}, true, false},
      {"throttled", 429, "", {}, true, false},
      {"request timeout", 408, "", {}, true, false},
      {"one invalid event", 400, oneBad, {"id-3"}, false, false},
      {"invalid, naming no event", 400, R"({"code":400,"error":"Missing api_key"})", {}, false, true},
      {"invalid, an index past the batch", 400, R"({"events_with_invalid_fields":{"time":[12]}})", {}, false, true},
      {"bad key", 401, "", {}, false, true},
      {"forbidden", 403, "", {}, false, true},
      {"no such address", 404, "", {}, false, true},
      {"other refusal", 422, "", {}, false, true},
      {"redirect", 302, "", {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new policy for each row, because a stop or a count of failures would carry over into the
    // next one.
    EventUploadPolicy policy(Timings(), 1);
    const UploadBatch batch = policy.MakeBatch(Events(10), KEY);
    UploadAnswer answer;
    answer.status = c.status;
    answer.body = c.body;
    if (c.status == 0) answer.problem = "Couldn't connect to server";
    const UploadVerdict verdict = policy.Judge(batch, answer);
    EXPECT_EQ(verdict.remove, c.removed);
    EXPECT_EQ(verdict.wait > 0ms, c.waits) << verdict.wait.count();
    EXPECT_EQ(verdict.stop, c.stops);
    EXPECT_EQ(policy.Stopped(), c.stops);
    // None of these answers makes the batch smaller; status 413 does that, in the next test.
    EXPECT_EQ(policy.BatchLimit(), EventUploadPolicy::MAX_EVENTS);
    // One line for a stop, one per dropped event, one for a delivery or a failure.
    ASSERT_EQ(verdict.lines.size(), 1u);
    if (c.stops) {
      EXPECT_EQ(verdict.lines[0].level, LogLevel::Error);
    }
    for (const auto& line : verdict.lines) {
      EXPECT_EQ(line.text.find(KEY), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find("level_id"), std::string::npos) << "no properties: " << line.text;
    }
  }
}

TEST(EventUploadPolicyTest, TooLargeHalvesTheBatchDownToOneEventWhichIsThenDropped) {
  EventUploadPolicy policy(Timings(), 1);
  UploadAnswer tooLarge;
  tooLarge.status = 413;
  std::vector<size_t> sizes;
  std::vector<std::string> dropped;
  for (int i = 0; i < 10; ++i) {
    // Offers exactly as many events as the limit allows, so the size of each batch shows the limit
    // at that moment.
    std::vector<json> oldest = Events(static_cast<int>(policy.BatchLimit()));
    const UploadBatch batch = policy.MakeBatch(oldest, KEY);
    sizes.push_back(batch.insertIds.size());
    const UploadVerdict verdict = policy.Judge(batch, tooLarge);
    EXPECT_EQ(verdict.wait, 0ms) << "a smaller batch goes at once";
    if (!verdict.remove.empty()) {
      dropped = verdict.remove;
      break;
    }
  }
  // Halves are rounded down, as from 25 to 12 and from 3 to 1. The seventh refusal is for a single
  // event, which cannot be split, so that event is removed and the loop ends.
  EXPECT_EQ(sizes, (std::vector<size_t>{100, 50, 25, 12, 6, 3, 1}));
  EXPECT_EQ(dropped, Ids(0, 1)) << "a single event the service will never take does not block the queue";

  // Deliveries bring the batch back up to its full size.
  UploadAnswer ok;
  ok.status = 200;
  // How fast the limit grows is left open; eight deliveries have to be enough to bring it back to
  // the full size.
  for (int i = 0; i < 8; ++i) policy.Judge(policy.MakeBatch(Events(100), KEY), ok);
  EXPECT_EQ(policy.BatchLimit(), EventUploadPolicy::MAX_EVENTS);
}

TEST(EventUploadPolicyTest, RetriesBackOffWithJitterHonourRetryAfterAndStopGrowingAtTheCap) {
  EventUploadPolicy policy(Timings(), 42);
  const UploadBatch batch = policy.MakeBatch(Events(3), KEY);
  UploadAnswer failure;
  failure.status = 503;
  std::vector<std::chrono::milliseconds> waits;
  for (int i = 1; i <= 9; ++i) {
    const UploadVerdict verdict = policy.Judge(batch, failure);
    const auto full = policy.BackOff(i);
    // The full wait doubles with each failure: 1, 2, 4, 8, 16 and 32 seconds. The seventh would be
    // 64, so from there on it stays at 60.
    EXPECT_EQ(full, std::min<std::chrono::milliseconds>(1000ms * (1 << (i - 1)), 60000ms)) << i;
    // The actual wait lies in the upper half of the full one: after the third failure, between 2
    // and 4 seconds.
    EXPECT_GE(verdict.wait, full / 2) << i;
    EXPECT_LE(verdict.wait, full) << i;
    waits.push_back(verdict.wait);
  }
  // These are the waits after failures 7 and 8. Both have the same full wait of 60 seconds, so
  // only the jitter can tell them apart.
  EXPECT_NE(waits[6], waits[7]) << "jitter: two waits at the cap differ";
  EXPECT_EQ(policy.Failures(), 9);

  // Retry-After asks for longer than the back-off: it is honoured, up to the cap.
  UploadAnswer throttled;
  throttled.status = 429;
  throttled.retryAfter = "30";
  EventUploadPolicy fresh(Timings(), 7);
  // A first back-off is at most one second, so the 30 seconds come from the header, and without
  // jitter. The 86400 below are cut to the cap.
  EXPECT_EQ(fresh.Judge(batch, throttled).wait, 30000ms);
  throttled.retryAfter = "86400";
  EXPECT_EQ(fresh.Judge(batch, throttled).wait, 60000ms);

  // Dates are measured against the time passed in, so the results do not depend on the real clock:
  // 08:50:07 is 30 seconds after 08:49:37.
  const auto now = std::chrono::system_clock::from_time_t(784111777);  // Sun, 06 Nov 1994 08:49:37 GMT
  EXPECT_EQ(EventUploadPolicy::ParseRetryAfter("Sun, 06 Nov 1994 08:50:07 GMT", now), 30000ms);
  // A date already past means no wait and not a negative one. Text that is neither a date nor a
  // number, and a negative number, give nullopt, which is kept apart from zero.
  EXPECT_EQ(EventUploadPolicy::ParseRetryAfter("Sun, 06 Nov 1994 08:00:00 GMT", now), 0ms);
  EXPECT_EQ(EventUploadPolicy::ParseRetryAfter(" 5 ", now), 5000ms);
  EXPECT_EQ(EventUploadPolicy::ParseRetryAfter("soon", now), std::nullopt);
  EXPECT_EQ(EventUploadPolicy::ParseRetryAfter("-3", now), std::nullopt);

  // A delivery starts the count again.
  UploadAnswer ok;
  ok.status = 200;
  const UploadVerdict delivered = policy.Judge(batch, ok);
  EXPECT_NE(delivered.lines.at(0).text.find("after 9 failed attempts"), std::string::npos) << delivered.lines[0].text;
  EXPECT_EQ(policy.Failures(), 0);
  // The failure after a delivery counts as the first again, so the wait is at most one second
  // instead of up to sixty.
  EXPECT_LE(policy.Judge(batch, failure).wait, 1000ms);
}

TEST(EventUploadPolicyTest, EventsTheFullQueueDroppedAreCountedInTheNextDeliveryLine) {
  EventUploadPolicy policy(Timings(), 1);
  UploadAnswer failure;
  UploadAnswer ok;
  ok.status = 200;
  // Dropped before a failed request: still told at the delivery after it, once.
  policy.Judge(policy.MakeBatch(Events(2), KEY, 1200), failure);
  // The 1200 reported with the failed batch are carried over and added to these 34, which makes
  // the 1234 in the line.
  UploadVerdict verdict = policy.Judge(policy.MakeBatch(Events(2), KEY, 34), ok);
  ASSERT_EQ(verdict.lines.size(), 1u);
  EXPECT_NE(verdict.lines[0].text.find("1234 older events were dropped"), std::string::npos) << verdict.lines[0].text;
  // The count was used up by the line before, so with no new losses the next one does not mention
  // any.
  verdict = policy.Judge(policy.MakeBatch(Events(2), KEY, 0), ok);
  EXPECT_EQ(verdict.lines.at(0).text.find("dropped"), std::string::npos) << verdict.lines[0].text;
}

TEST(UploadEndpointTest, OnlyHttpsOrPlainHttpToThisMachine) {
  using Kind = UploadEndpoint::Kind;
  const std::pair<const char*, Kind> cases[] = {
      {"https://api2.amplitude.com/2/httpapi", Kind::Https},
      {"HTTPS://Example.test:8443/x", Kind::Https},
      {"http://127.0.0.1:8080/2/httpapi", Kind::LoopbackHttp},
      {"http://[::1]:8080/", Kind::LoopbackHttp},
      {"http://localhost/", Kind::LoopbackHttp},
      {"http://LOCALHOST:1/", Kind::LoopbackHttp},
      {"http://example.test/2/httpapi", Kind::Refused},
      {"http://127.0.0.2/", Kind::Refused},
      {"http://127.0.0.1.example.test/", Kind::Refused},
      {"http://localhost@example.test/", Kind::Refused},
      {"http://example.test#@127.0.0.1/", Kind::Refused},
      {"http://example.test\\@127.0.0.1/", Kind::Refused},
      {"http://127.0.0.1 .example.test/", Kind::Refused},
      {"http://[::1/", Kind::Refused},
      {"http://127.0.0.1:port/", Kind::Refused},
      {"ftp://127.0.0.1/", Kind::Refused},
      {"file:///etc/passwd", Kind::Refused},
      {"https:///path", Kind::Refused},
      {"127.0.0.1:8080", Kind::Refused},
      {"", Kind::Refused},
  };
  for (const auto& [url, kind] : cases) EXPECT_EQ(UploadEndpoint::Classify(url), kind) << url;
}

}  // namespace
