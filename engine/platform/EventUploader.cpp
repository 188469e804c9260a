/*
 * Runs the upload loop on a background thread: Run decides when to try, and Attempt takes the
 * oldest records, posts them and applies the policy's verdict. dirty_ says there may be work; Wake
 * sets it when the client changes, and Run clears it before an attempt. Log lines travel the other
 * way, gathered under their own lock until Pump or Stop writes them. Stop sets a deadline, lets
 * the loop flush until then, and joins the thread.
 */
#include "engine/platform/EventUploader.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

int64_t Ticks(Clock::time_point t) { return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count(); }

Clock::time_point FromTicks(int64_t ticks) { return Clock::time_point(std::chrono::nanoseconds(ticks)); }

}  // namespace

EventUploader::EventUploader(EventAnalyticsClient& client, std::unique_ptr<IUploadTransport> transport,
                             UploadTimings timings)
    : client_(client), transport_(std::move(transport)), policy_(timings) {
  // The listener goes in before the thread starts, so no change falls between them. Records from
  // earlier runs need no Wake, because dirty_ starts true.
  client_.SetChangeListener([this] { Wake(); });
  thread_ = std::thread([this] { Run(); });
}

EventUploader::~EventUploader() {
  if (thread_.joinable()) {
    client_.SetChangeListener({});
    quit_ = true;
    wake_.notify_all();
    thread_.join();
  }
}

void EventUploader::Wake() {
  {
    // Setting the flag under the lock keeps it from slipping in between Run's check of dirty_ and
    // its sleep, where the wake-up would be lost.
    std::lock_guard lock(mutex_);
    dirty_ = true;
  }
  wake_.notify_one();
}

void EventUploader::Pump() {
  // Only a hint that spares the lock on quiet frames; a stale false delays the lines to a later
  // frame.
  if (!hasLines_.load(std::memory_order_relaxed)) return;
  std::vector<UploadLogLine> lines;
  {
    std::unique_lock lock(linesMutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;
    lines.swap(lines_);
    hasLines_ = false;
  }
  for (const UploadLogLine& line : lines) Log::Write(line.level, line.text);
}

void EventUploader::WriteLines() {
  std::vector<UploadLogLine> lines;
  {
    std::lock_guard lock(linesMutex_);
    lines.swap(lines_);
    hasLines_ = false;
  }
  for (const UploadLogLine& line : lines) Log::Write(line.level, line.text);
}

void EventUploader::Stop(std::chrono::milliseconds budget) {
  if (!thread_.joinable()) return;
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + budget;
  // The uploader gives up a little before the end, so that abandoning its request and joining
  // still fit in the budget.
  const auto margin = std::min<std::chrono::milliseconds>(budget / 10, std::chrono::milliseconds(100));
  // Stored before flushing_, because the thread reads the deadline as soon as it sees that flag. A
  // budget of 1000 ms leaves 900 ms for sending, one of 200 ms leaves 180.
  deadline_ = Ticks(end - margin);
  flushing_ = true;
  {
    std::unique_lock lock(mutex_);
    dirty_ = true;
    wake_.notify_all();
    done_.wait_until(lock, end, [this] { return finished_; });
  }
  // If the wait ran out, this makes Cancelled true, so the transport can abandon its request and
  // the join can finish. Lines are written after the join to include the thread's last ones.
  quit_ = true;
  wake_.notify_all();
  thread_.join();
  client_.SetChangeListener({});
  WriteLines();
}

bool EventUploader::Cancelled() const {
  if (quit_) return true;
  if (flushing_ && Clock::now() >= FromTicks(deadline_)) return true;
  return false;
}

void EventUploader::Keep(const std::vector<UploadLogLine>& lines) {
  if (lines.empty()) return;
  std::lock_guard lock(linesMutex_);
  lines_.insert(lines_.end(), lines.begin(), lines.end());
  hasLines_ = true;
}

// Holds mutex_ except while sleeping and during Attempt, so a Wake does not wait for the network.
void EventUploader::Run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    const bool flushing = flushing_;
    if (flushing) {
      // Nothing more fits in the exit's budget: the budget is spent, or the next try comes after it.
      const Clock::time_point deadline = FromTicks(deadline_);
      if (Clock::now() >= deadline || nextAttempt_ >= deadline) break;
    }
    if (Clock::now() < nextAttempt_) {
      // A back-off: only the exit (or a quit) cuts it short; events queued meanwhile wait with
      // the rest.
      wake_.wait_until(lock, nextAttempt_, [&] { return quit_.load() || flushing_.load() != flushing; });
      // The failed attempt used up dirty_, so the retry has to set it again. An exit that
      // interrupts the back-off loops once, then sleeps out the rest if the next try still falls
      // before the deadline.
      if (Clock::now() >= nextAttempt_) dirty_ = true;
      continue;
    }
    if (!dirty_) {
      if (flushing) break;  // the exit's flush has nothing left to do
      wake_.wait(lock, [this] { return dirty_ || quit_.load() || flushing_.load(); });
      continue;
    }
    // Cleared before the attempt, not after, so an event queued while the request runs sets it
    // again and gets its own round.
    dirty_ = false;
    lock.unlock();
    const bool goOn = Attempt();
    lock.lock();
    if (goOn) dirty_ = true;
  }
  finished_ = true;
  done_.notify_all();
}

// False sends Run back to sleep until a Wake, the end of a back-off or the exit.
bool EventUploader::Attempt() {
  if (policy_.Stopped()) return false;
  std::string url, apiKey;
  if (!client_.UploadTarget(url, apiKey)) return false;  // woken again when that changes
  if (flushPending_) {
    // A delivered batch is still in the file: no new request until the file says it went.
    if (!client_.Flush()) {
      nextAttempt_ = Clock::now() + policy_.BackOff(1);
      return false;
    }
    flushPending_ = false;
  }
  std::vector<nlohmann::ordered_json> oldest = client_.OldestPending(policy_.BatchLimit());
  if (oldest.empty()) return false;
  UploadBatch batch = policy_.MakeBatch(oldest, apiKey, client_.TakeDroppedCount());
  oldest.clear();
  Keep(batch.lines);
  if (!batch.refused.empty() && !client_.RemoveDelivered(batch.refused)) flushPending_ = true;
  // When every record taken was refused and their removal is on the disk, goes on at once so the
  // records behind them get their turn.
  if (batch.Empty()) return !batch.refused.empty() && !flushPending_;

  UploadRequest request;
  request.url = std::move(url);
  request.body = std::move(batch.body);
  request.timeout = policy_.Timings().requestTimeout;
  request.connectTimeout = policy_.Timings().connectTimeout;
  if (flushing_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FromTicks(deadline_) - Clock::now());
    // At least 1 ms, because the time left may be zero or negative and libcurl takes a zero
    // timeout as no limit.
    request.timeout = std::max(std::chrono::milliseconds(1), std::min(request.timeout, left));
    request.connectTimeout = std::min(request.connectTimeout, request.timeout);
  }
  const UploadAnswer answer = transport_->Post(request, [this] {
    // A refusal while the request runs abandons it.
    return Cancelled() || client_.Consent() != UploadConsent::Given;
  });
  request.body.clear();
  // The service may or may not have the batch, so the policy is not asked and the records stay
  // queued under the same ids.
  if (answer.cancelled) return false;
  ++requests_;

  const UploadVerdict verdict = policy_.Judge(batch, answer);
  Keep(verdict.lines);
  // Can come before the stop and wait checks because the policy sets neither in a verdict that
  // removes records. If the file still holds them, the next attempt has to flush first.
  if (!verdict.remove.empty() && !client_.RemoveDelivered(verdict.remove)) {
    flushPending_ = true;
    nextAttempt_ = Clock::now() + policy_.BackOff(1);
    return false;
  }
  if (verdict.stop) {
    stoppedForSession_ = true;
    return false;
  }
  if (verdict.wait.count() > 0) {
    nextAttempt_ = Clock::now() + verdict.wait;
    return false;
  }
  return true;
}

}  // namespace Engine
