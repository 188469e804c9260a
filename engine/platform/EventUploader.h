#pragma once
// EventUploader: delivers the event-analytics client's queue on a thread of its own, so no frame
// ever waits on the network. It follows EventUploadPolicy (batches, retries, what each answer
// means) and sends through an IUploadTransport (libcurl in the game).
//
//   Engine::EventUploader uploader(Engine::EventAnalyticsClient::Shared(),
//                                  std::make_unique<Engine::CurlUploadTransport>());
//   ... each frame: uploader.Pump();   // the uploader's log lines; never waits
//   uploader.Stop();                   // at exit: what can go within a second goes
//
// It sends only while the client says it may (UploadTarget: started with a key, an allowed
// address, the player's consent given), and wakes whenever the client changes (an event queued,
// the consent given). After a 2xx the batch's records leave the queue, on the disk, before the
// next request starts: a kill at any moment re-sends at most the batch whose answer was not yet
// written down, with the same insert_ids, and loses nothing.
//
// Its log lines are written by Pump and Stop on the caller's thread; none holds the API key.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/EventUploadPolicy.h"
#include "engine/platform/IUploadTransport.h"

namespace Engine {

class EventUploader {
 public:
  // The exit flush's budget: the app waits no longer than this for the last events.
  static constexpr std::chrono::milliseconds EXIT_FLUSH{1000};

  // Starts the uploader's thread over `client`, which must outlive it until Stop (or the
  // destructor).
  EventUploader(EventAnalyticsClient& client, std::unique_ptr<IUploadTransport> transport, UploadTimings timings = {});
  // Stops at once, without a flush, if Stop was not called.
  ~EventUploader();
  EventUploader(const EventUploader&) = delete;
  EventUploader& operator=(const EventUploader&) = delete;

  // Main thread, once a frame: writes the log lines the uploader has collected. It never waits
  // for the uploader (a lock it cannot take at once is left for the next frame).
  void Pump();
  // Sends what it can within `budget` (the waits of a back-off included), abandons a request
  // still running when the budget is spent, stops the thread and writes the last log lines.
  // What is left waits in the queue for the next launch. Returns within `budget` and a few
  // milliseconds. A second call does nothing.
  void Stop(std::chrono::milliseconds budget = EXIT_FLUSH);
  bool IsRunning() const { return thread_.joinable(); }

  // Requests that got an answer (any status) or failed, so far.
  int RequestCount() const { return requests_.load(); }
  // Whether uploads stopped for the session (a 4xx that is not about single events).
  bool StoppedForSession() const { return stoppedForSession_.load(); }

 private:
  void Wake();
  void Run();
  // One request, or nothing when there is nothing to send; true to go on at once.
  bool Attempt();
  void Keep(const std::vector<UploadLogLine>& lines);
  bool Cancelled() const;
  void WriteLines();

  EventAnalyticsClient& client_;
  std::unique_ptr<IUploadTransport> transport_;
  EventUploadPolicy policy_;

  std::mutex mutex_;  // guards the fields below up to lines_
  std::condition_variable wake_;
  std::condition_variable done_;
  bool dirty_ = true;  // something may have changed since the last attempt
  bool finished_ = false;
  std::chrono::steady_clock::time_point nextAttempt_{};  // the uploader's own thread only
  bool flushPending_ = false;  // a removal could not be written: write it before the next send

  std::mutex linesMutex_;
  std::vector<UploadLogLine> lines_;
  std::atomic<bool> hasLines_{false};

  std::atomic<bool> quit_{false};
  std::atomic<bool> flushing_{false};
  std::atomic<int64_t> deadline_{0};  // steady clock, nanoseconds; while flushing
  std::atomic<int> requests_{0};
  std::atomic<bool> stoppedForSession_{false};
  std::thread thread_;
};

}  // namespace Engine
