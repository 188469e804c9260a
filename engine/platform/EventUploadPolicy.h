#pragma once
// EventUploadPolicy: how the analytics queue goes to the event-analytics service, apart from how
// a request travels. The native uploader (EventUploader, libcurl on a worker thread) and the web
// build's (the browser's fetch) both ask it what to send and what an answer means:
//
//   - a batch is the oldest waiting records, at most MAX_EVENTS of them and MAX_BYTES of body,
//     posted as {"api_key": KEY, "events": [...]}; every record keeps its insert_id, so a batch
//     sent twice (its answer lost) is counted once by the service;
//   - 2xx: the batch was taken; exactly its records leave the queue;
//   - no answer (network error, reset, timeout), 408, 429 and 5xx: the same records again after
//     a wait that doubles from UploadTimings::firstRetry up to longestWait, with jitter, and
//     never sooner than a Retry-After header asks (up to longestWait too);
//   - 413: the batch is halved and sent again at once; a single record too large is dropped;
//   - 400 naming invalid events: those are dropped (one log line each, with their type and id,
//     never their properties) and the rest sent again at once; a 400 naming none, any other
//     4xx or a redirect: uploads stop for the session, with one log line;
//   - the records the queue's size cap dropped are counted in the next delivery's log line.
//
// Not thread-safe: one uploader owns one policy. The API key goes into the body and nowhere
// else; no log line here holds it, the address or anything the service wrote back.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Engine {

struct UploadTimings {
  // The wait after the first failure in a row; each further failure doubles it.
  std::chrono::milliseconds firstRetry{std::chrono::seconds(2)};
  // No wait, Retry-After included, is longer.
  std::chrono::milliseconds longestWait{std::chrono::minutes(3)};
  // A request that has not finished by then counts as a network failure.
  std::chrono::milliseconds requestTimeout{std::chrono::seconds(30)};
  std::chrono::milliseconds connectTimeout{std::chrono::seconds(10)};
};

// A line the uploader's owner writes to the log on the main thread.
struct UploadLogLine {
  LogLevel level;
  std::string text;
};

struct UploadBatch {
  std::string body;                    // the request's JSON
  std::vector<std::string> insertIds;  // its records, in order
  std::vector<std::string> eventTypes; // their event_type, for log lines about one of them
  // Records that can never be sent (one alone is larger than a request may be): drop them.
  std::vector<std::string> refused;
  std::vector<UploadLogLine> lines;
  bool Empty() const { return insertIds.empty(); }
};

// What came back for a request.
struct UploadAnswer {
  int status = 0;           // the HTTP status; 0 when no answer came
  std::string problem;      // without an answer: what went wrong, safe to log
  std::string body;         // the answer's body
  std::string retryAfter;   // the Retry-After header, empty without one
  bool cancelled = false;   // the uploader gave up on it (the app is closing): nothing is known
};

struct UploadVerdict {
  // Records to drop from the queue now (delivered, or refused for good).
  std::vector<std::string> remove;
  // How long to wait before the next request (zero: at once).
  std::chrono::milliseconds wait{0};
  // No more requests this session.
  bool stop = false;
  std::vector<UploadLogLine> lines;
};

class EventUploadPolicy {
 public:
  static constexpr size_t MAX_EVENTS = 100;
  static constexpr size_t MAX_BYTES = 512 * 1024;

  explicit EventUploadPolicy(UploadTimings timings = {}, uint64_t seed = Random::TimeSeed());

  const UploadTimings& Timings() const { return timings_; }
  // How many of the oldest records the next batch may take: MAX_EVENTS, less after a 413.
  size_t BatchLimit() const { return batchLimit_; }
  bool Stopped() const { return stopped_; }
  // Failed requests in a row.
  int Failures() const { return failures_; }

  // The next request from `oldest` (the oldest waiting records, oldest first, at most
  // BatchLimit()); `droppedByCap` records the queue's size cap dropped since the last call.
  UploadBatch MakeBatch(const std::vector<nlohmann::ordered_json>& oldest, const std::string& apiKey,
                        size_t droppedByCap = 0);
  // What `answer` to `batch` means for the queue and the next request.
  UploadVerdict Judge(const UploadBatch& batch, const UploadAnswer& answer);

  // The wait after `failures` failures in a row, before jitter: firstRetry doubled, capped.
  std::chrono::milliseconds BackOff(int failures) const;
  // A Retry-After value (seconds, or an HTTP date, against `now`); none when unreadable.
  static std::optional<std::chrono::milliseconds> ParseRetryAfter(
      const std::string& value, std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
  // The indices of the events a 400's body names as invalid, in order, without repeats.
  static std::vector<size_t> InvalidEventIndices(const std::string& body, size_t eventCount);

 private:
  UploadVerdict Failed(const UploadAnswer& answer, const std::string& what);
  UploadVerdict Stop(const std::string& why);

  UploadTimings timings_;
  Random random_;
  size_t batchLimit_ = MAX_EVENTS;
  int failures_ = 0;
  bool stopped_ = false;
  size_t droppedToReport_ = 0;
};

}  // namespace Engine
