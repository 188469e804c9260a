/*
 * Turns queued records into one JSON upload body, and the answer to it into a verdict: which
 * records to drop, how long to wait and whether to stop. MakeBatch fills insertIds and eventTypes
 * in the same order as the events in the body, so Judge can map an index in a 400 back to its
 * record. Between calls the policy keeps the batch limit, the run of failures, the unreported drop
 * count and the stop flag. It does not touch the queue or sleep, so the caller must carry out a
 * verdict before building the next batch.
 */
#include "engine/platform/EventUploadPolicy.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <set>

#include "engine/core/Format.h"

namespace Engine {

namespace {

using std::chrono::milliseconds;

// Compact output with UTF-8 left as it is, so the length measured in MakeBatch is the length sent.
// The replace handler substitutes invalid UTF-8, where the default one would throw.
std::string Dump(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string TypeOf(const nlohmann::ordered_json& record) {
  auto it = record.find("event_type");
  if (it == record.end() || !it->is_string()) return "?";
  // A name is the game's own word, but keep a line a line.
  std::string type = it->get<std::string>().substr(0, 64);
  // The cast matters where char is signed: bytes of 0x80 and up would be negative and be replaced
  // as if they were control characters.
  for (char& c : type)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return type;
}

// A missing id and one that is not a string both come back empty, which MakeBatch skips.
std::string IdOf(const nlohmann::ordered_json& record) {
  auto it = record.find("insert_id");
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Seconds(milliseconds wait) {
  return FormatNumber(static_cast<double>(wait.count()) / 1000.0, 0, wait.count() < 10000 ? 1 : 0);
}

}  // namespace

EventUploadPolicy::EventUploadPolicy(UploadTimings timings, uint64_t seed) : timings_(timings), random_(seed) {}

UploadBatch EventUploadPolicy::MakeBatch(const std::vector<nlohmann::ordered_json>& oldest, const std::string& apiKey,
                                         size_t droppedByCap) {
  // Added up rather than assigned, because only a 2xx reports and clears it: 5 dropped before a
  // failed upload and 3 after it are logged as 8.
  droppedToReport_ += droppedByCap;
  UploadBatch batch;
  const std::string head = "{\"api_key\":" + Dump(apiKey) + ",\"events\":[";
  const std::string tail = "]}";
  std::string events;
  for (const auto& record : oldest) {
    if (batch.insertIds.size() >= batchLimit_) break;
    std::string id = IdOf(record);
    if (id.empty()) continue;  // the queue gives every record one; nothing to send without it
    std::string text = Dump(record);
    // Measures the record as if it were alone in the body. One that fails here fits no batch, so
    // it is refused and the loop goes on to those behind it.
    if (head.size() + text.size() + tail.size() > MAX_BYTES) {
      batch.refused.push_back(id);
      batch.lines.push_back({LogLevel::Warning,
                             Format("The analytics event \"{0}\" (insert id {1}) is larger than an upload may be; it "
                                    "is dropped.",
                                    TypeOf(record), id)});
      continue;
    }
    const size_t separator = events.empty() ? 0 : 1;
    // The comma counts towards the limit too. The loop ends here instead of trying smaller records
    // further on, so the order holds and this record can open the next batch.
    if (head.size() + events.size() + separator + text.size() + tail.size() > MAX_BYTES) break;
    if (separator) events += ',';
    events += text;
    batch.insertIds.push_back(std::move(id));
    batch.eventTypes.push_back(TypeOf(record));
  }
  if (!batch.Empty()) batch.body = head + events + tail;
  return batch;
}

// The batch must be the one that was posted, since indices and sizes are read from it. Once
// stopped, the verdict is empty and its stop flag is false, so callers check Stopped() first.
UploadVerdict EventUploadPolicy::Judge(const UploadBatch& batch, const UploadAnswer& answer) {
  if (stopped_) return {};
  const int status = answer.status;
  if (status >= 200 && status < 300) {
    UploadVerdict verdict;
    verdict.remove = batch.insertIds;
    std::string line = Format("Analytics: {0} events delivered", batch.insertIds.size());
    if (failures_ > 0) line += Format(" after {0} failed attempts", failures_);
    if (droppedToReport_ > 0)
      line += Format("; {0} older events were dropped unsent while the queue was full", droppedToReport_);
    verdict.lines.push_back({LogLevel::Info, line + "."});
    droppedToReport_ = 0;
    failures_ = 0;
    // Recovers from a 413 step by step: a limit of 12 grows to 24, 48, 96 and then 100 with
    // successive deliveries.
    batchLimit_ = std::min(MAX_EVENTS, batchLimit_ * 2);
    return verdict;
  }
  if (status == 0) return Failed(answer, answer.problem.empty() ? "no answer" : answer.problem);
  if (status == 408 || status == 429 || status >= 500) return Failed(answer, Format("HTTP {0}", status));
  if (status == 413) {
    UploadVerdict verdict;
    if (batch.insertIds.size() > 1) {
      // Halves what was sent, not the limit: with a limit of 100 and 30 events sent, half the
      // limit would send the same 30 again, while this sends 15. The wait stays zero and the
      // failure count is untouched.
      batchLimit_ = std::max<size_t>(1, batch.insertIds.size() / 2);
      verdict.lines.push_back({LogLevel::Info, Format("Analytics: the service found a batch of {0} events too large; "
                                                      "sending at most {1} at a time.",
                                                      batch.insertIds.size(), batchLimit_)});
    } else if (!batch.insertIds.empty()) {
      verdict.remove = batch.insertIds;
      verdict.lines.push_back({LogLevel::Warning,
                               Format("The analytics service found the event \"{0}\" (insert id {1}) too large; it is "
                                      "dropped.",
                                      batch.eventTypes.at(0), batch.insertIds[0])});
    }
    return verdict;
  }
  if (status == 400) {
    // The indices are below the batch size, so the lookups stay in range. Events not named are
    // left out of remove and go again with the next batch.
    const std::vector<size_t> invalid = InvalidEventIndices(answer.body, batch.insertIds.size());
    if (invalid.empty()) return Stop("the service refused the request as invalid (HTTP 400)");
    UploadVerdict verdict;
    for (size_t i : invalid) {
      verdict.remove.push_back(batch.insertIds[i]);
      verdict.lines.push_back({LogLevel::Warning,
                               Format("The analytics service refused the event \"{0}\" (insert id {1}) as invalid; it "
                                      "is dropped.",
                                      batch.eventTypes.at(i), batch.insertIds[i])});
    }
    return verdict;
  }
  if (status >= 300 && status < 400)
    return Stop(Format("the address answers with a redirect (HTTP {0}), which uploads do not follow", status));
  if (status == 401 || status == 403) return Stop(Format("the service refused the API key (HTTP {0})", status));
  if (status == 404) return Stop("the address has no such service (HTTP 404)");
  return Stop(Format("the service refused the uploads (HTTP {0})", status));
}

// Leaves remove empty, so the same records are sent again. The count goes up before BackOff is
// asked: with the default timings a third failure has a base of 8 s and waits 4 to 8 s after
// jitter.
UploadVerdict EventUploadPolicy::Failed(const UploadAnswer& answer, const std::string& what) {
  ++failures_;
  milliseconds base = BackOff(failures_);
  // Jitter: between half and all of the wait, so phones that lost the service together do not
  // come back together.
  milliseconds wait{static_cast<int64_t>(static_cast<double>(base.count()) * (0.5 + 0.5 * random_.NextDouble()))};
  // Compared after the jitter, so the random part cannot undercut what the service asked. An
  // unreadable value leaves the back-off as it is.
  if (!answer.retryAfter.empty()) {
    if (std::optional<milliseconds> asked = ParseRetryAfter(answer.retryAfter)) wait = std::max(wait, *asked);
  }
  // The cap comes last and so binds Retry-After as well: 600 s asked becomes 180 s by default.
  wait = std::min(wait, timings_.longestWait);
  UploadVerdict verdict;
  verdict.wait = wait;
  // The first failure of a run is worth a warning; the rest only say when the next try is.
  verdict.lines.push_back({failures_ == 1 ? LogLevel::Warning : LogLevel::Debug,
                           Format("Analytics upload failed ({0}); the events wait in the queue, next try in {1} s.",
                                  what, Seconds(wait))});
  return verdict;
}

// Nothing in this class clears stopped_, and remove stays empty, so the records remain queued.
UploadVerdict EventUploadPolicy::Stop(const std::string& why) {
  stopped_ = true;
  UploadVerdict verdict;
  verdict.stop = true;
  verdict.lines.push_back(
      {LogLevel::Error, "Analytics uploads stop for this session: " + why + ". The events wait in the queue."});
  return verdict;
}

milliseconds EventUploadPolicy::BackOff(int failures) const {
  if (failures <= 0) return milliseconds{0};
  milliseconds wait = timings_.firstRetry;
  // Ends once the cap is reached, so a long run of failures cannot overflow the wait. The defaults
  // give 2, 4, 8 and so on to 128 s, then 180 s.
  for (int i = 1; i < failures && wait < timings_.longestWait; ++i) wait *= 2;
  return std::min(wait, timings_.longestWait);
}

std::optional<milliseconds> EventUploadPolicy::ParseRetryAfter(const std::string& value,
                                                               std::chrono::system_clock::time_point now) {
  const size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const size_t last = value.find_last_not_of(" \t\r\n");
  const std::string v = value.substr(first, last - first + 1);
  int64_t seconds = 0;
  auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), seconds);
  // The number must fill the whole value: "120" gives 120000 ms, while "120s" falls through to the
  // date parser and is rejected there.
  if (error == std::errc() && end == v.data() + v.size()) {
    if (seconds < 0) return std::nullopt;
    // Capped at a day before the multiplication, which a huge number of seconds would otherwise
    // overflow.
    return milliseconds{std::min<int64_t>(seconds, 24 * 3600) * 1000};
  }
  // An HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT".
  std::tm tm{};
  const char* parsed = strptime(v.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
  if (parsed == nullptr || *parsed != '\0') return std::nullopt;
  // timegm reads the fields as UTC; mktime would shift the date by the phone's time zone.
  const auto when = std::chrono::system_clock::from_time_t(timegm(&tm));
  if (when <= now) return milliseconds{0};
  return std::min(std::chrono::duration_cast<milliseconds>(when - now), milliseconds{24LL * 3600 * 1000});
}

// A body that is not JSON parses to a discarded value, fails is_object and gives an empty list.
// The set sorts and merges repeats: with 5 events, [3, 7] under one field and [3] under another
// give just 3.
std::vector<size_t> EventUploadPolicy::InvalidEventIndices(const std::string& body, size_t eventCount) {
  auto doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  std::set<size_t> found;
  if (doc.is_object()) {
    // The service names them per field: {"events_with_invalid_fields": {"time": [3, 7]}, ...}.
    for (const auto& [member, value] : doc.items()) {
      if (member.rfind("events_with_", 0) != 0 || !value.is_object()) continue;
      for (const auto& [field, indices] : value.items()) {
        (void)field;
        if (!indices.is_array()) continue;
        for (const auto& index : indices)
          if (index.is_number_unsigned() && index.get<uint64_t>() < eventCount) found.insert(index.get<size_t>());
      }
    }
  }
  return {found.begin(), found.end()};
}

}  // namespace Engine
