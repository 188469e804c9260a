#pragma once
// FrameEventUploader: delivers the event-analytics client's queue from the main thread, one
// small step a frame, over a transport that never waits (IAsyncUploadTransport): the web build's
// uploader, where there are no threads and the browser's fetch answers later. It follows the
// same rules as the native EventUploader, through the same EventUploadPolicy:
//
//   Engine::FrameEventUploader uploader(Engine::EventAnalyticsClient::Shared(),
//                                       std::make_unique<Engine::FetchUploadTransport>());
//   ... each frame: uploader.Pump();   // looks at the running request; never waits
//   uploader.Stop();                   // at exit: a request still running is abandoned
//
// It sends only while the client says it may (UploadTarget: started with a key, an allowed
// address, the player's consent given), one request at a time, and wakes whenever the client
// changes (an event queued, the consent given). A refusal while a request runs abandons it.
// After a 2xx the batch's records leave the queue before the next request starts; a failure
// waits out the policy's back-off (Retry-After included) with the records kept. What is left
// at exit, or when the page goes, waits in the queue for the next launch, with the same
// insert_ids, so the service counts a batch whose answer was lost once.
//
// Log lines are written on the main thread as they come; none holds the API key.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/EventUploadPolicy.h"
#include "engine/platform/IUploadTransport.h"

namespace Engine {

class FrameEventUploader {
 public:
  using Clock = std::chrono::steady_clock;
  // Where the uploader reads the time (tests step it by hand).
  using Now = std::function<Clock::time_point()>;

  // `client` must outlive the uploader (or its Stop).
  FrameEventUploader(EventAnalyticsClient& client, std::unique_ptr<IAsyncUploadTransport> transport,
                     UploadTimings timings = {}, Now now = &Clock::now);
  ~FrameEventUploader();
  FrameEventUploader(const FrameEventUploader&) = delete;
  FrameEventUploader& operator=(const FrameEventUploader&) = delete;

  // Once a frame: takes the running request's answer if it came, and starts the next request
  // when one is due. Never waits.
  void Pump();
  // Abandons a running request and stops; what is left waits in the queue. A second call, or a
  // Pump after it, does nothing.
  void Stop();

  bool IsSending() const { return running_; }
  // Requests that got an answer (any status) or failed, so far.
  int RequestCount() const { return requests_; }
  // Whether uploads stopped for the session (a 4xx that is not about single events).
  bool StoppedForSession() const { return stoppedForSession_; }

 private:
  void Attempt();
  void Finish(const UploadAnswer& answer);
  void WaitFor(std::chrono::milliseconds wait);
  static void Write(const std::vector<UploadLogLine>& lines);

  EventAnalyticsClient& client_;
  std::unique_ptr<IAsyncUploadTransport> transport_;
  EventUploadPolicy policy_;
  Now now_;

  UploadBatch batch_;  // the running request's
  bool running_ = false;
  bool dirty_ = true;  // something may have changed since the last attempt
  bool waiting_ = false;
  Clock::time_point nextAttempt_{};
  bool flushPending_ = false;  // a removal could not be written: write it before the next send
  bool stopped_ = false;
  int requests_ = 0;
  bool stoppedForSession_ = false;
};

}  // namespace Engine
