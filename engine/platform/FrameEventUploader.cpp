/*
 * Sends queued analytics events one batch at a time from a function called every frame. Pump polls
 * the running request and passes its answer to Finish; when nothing runs, no wait is pending and
 * dirty_ is set, it calls Attempt, which builds a batch and starts the next request. Finish either
 * sets dirty_ to go on at once, sets a deadline through WaitFor, or leaves both alone. The policy
 * object judges answers and builds batches, while the client owns the records until
 * RemoveDelivered takes them out.
 */
#include "engine/platform/FrameEventUploader.h"

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

FrameEventUploader::FrameEventUploader(EventAnalyticsClient& client, std::unique_ptr<IAsyncUploadTransport> transport,
                                       UploadTimings timings, Now now)
    : client_(client), transport_(std::move(transport)), policy_(timings), now_(std::move(now)) {
  // The callback only sets a flag, so a change reported in the middle of Attempt or Finish cannot
  // re-enter them. It captures this, which is why Stop has to clear it.
  client_.SetChangeListener([this] { dirty_ = true; });
}

FrameEventUploader::~FrameEventUploader() { Stop(); }

void FrameEventUploader::Stop() {
  if (stopped_) return;
  stopped_ = true;
  client_.SetChangeListener({});
  if (running_) {
    // The batch's records were not removed from the client, so they stay queued.
    transport_->Cancel();
    running_ = false;
  }
}

void FrameEventUploader::Write(const std::vector<UploadLogLine>& lines) {
  for (const UploadLogLine& line : lines) Log::Write(line.level, line.text);
}

// Only notes a deadline for Pump to compare with; a second call replaces the first deadline.
void FrameEventUploader::WaitFor(std::chrono::milliseconds wait) {
  waiting_ = true;
  nextAttempt_ = now_() + wait;
}

void FrameEventUploader::Pump() {
  if (stopped_) return;
  if (running_) {
    // Consent is looked at before Poll, so an answer that has already come is not taken after a
    // refusal.
    if (client_.Consent() != UploadConsent::Given) {
      // A refusal while the request runs abandons it; nothing is known of its fate.
      transport_->Cancel();
      running_ = false;
      dirty_ = true;
      return;
    }
    std::optional<UploadAnswer> answer = transport_->Poll();
    if (!answer) return;
    running_ = false;
    // Control falls through from here, so the next batch can start in this same Pump.
    Finish(*answer);
  }
  if (waiting_) {
    // A back-off: events queued meanwhile wait with the rest.
    if (now_() < nextAttempt_) return;
    // The attempt that led to the wait used up dirty_, so the end of the wait has to ask for a new
    // one itself; the client may have nothing new to report.
    waiting_ = false;
    dirty_ = true;
  }
  if (!dirty_) return;
  // Cleared before the call because Attempt may set it again to ask for another pass.
  dirty_ = false;
  Attempt();
}

void FrameEventUploader::Attempt() {
  if (policy_.Stopped()) return;
  std::string url, apiKey;
  if (!client_.UploadTarget(url, apiKey)) return;  // woken again when that changes
  if (flushPending_) {
    // A delivered batch is still in the file: no new request until the file says it went.
    if (!client_.Flush()) {
      WaitFor(policy_.BackOff(1));
      return;
    }
    flushPending_ = false;
  }
  std::vector<nlohmann::ordered_json> oldest = client_.OldestPending(policy_.BatchLimit());
  if (oldest.empty()) return;
  batch_ = policy_.MakeBatch(oldest, apiKey, client_.TakeDroppedCount());
  oldest.clear();
  Write(batch_.lines);
  // Refused records leave the queue now, or the next Attempt would pick them up again as the
  // oldest. A failed removal does not hold back this batch; the flag makes the next Attempt flush
  // first.
  if (!batch_.refused.empty() && !client_.RemoveDelivered(batch_.refused)) flushPending_ = true;
  if (batch_.Empty()) {
    dirty_ = !batch_.refused.empty() && !flushPending_;  // the next records, next frame
    return;
  }
  UploadRequest request;
  request.url = std::move(url);
  request.body = std::move(batch_.body);
  request.timeout = policy_.Timings().requestTimeout;
  request.connectTimeout = policy_.Timings().connectTimeout;
  // The body was moved out; the rest of batch_ must stay until Finish hands it to Judge.
  batch_.body.clear();
  transport_->Start(request);
  running_ = true;
}

void FrameEventUploader::Finish(const UploadAnswer& answer) {
  if (answer.cancelled) {
    dirty_ = true;
    return;
  }
  ++requests_;
  const UploadVerdict verdict = policy_.Judge(batch_, answer);
  Write(verdict.lines);
  // Removal comes before the other outcomes, since a delivered record left in the queue would go
  // out again.
  if (!verdict.remove.empty() && !client_.RemoveDelivered(verdict.remove)) {
    flushPending_ = true;
    WaitFor(policy_.BackOff(1));
    return;
  }
  if (verdict.stop) {
    // This flag only informs callers; the check that holds back later attempts is
    // policy_.Stopped() in Attempt.
    stoppedForSession_ = true;
    return;
  }
  if (verdict.wait.count() > 0) {
    WaitFor(verdict.wait);
    return;
  }
  dirty_ = true;  // the next batch at once
}

}  // namespace Engine
