#pragma once
// EventAnalyticsClient: the engine's event-analytics client, the SDK the game's main analytics
// back end talks to. It is configured with the service's server address and the project's API
// key, and LogEvent turns a named event with its properties into a record of the durable queue
// (EventQueueFile) in the data folder: the event is on the disk before LogEvent returns, costs
// the frame one small append, and waits there until it has been delivered.
//
// Delivery is the uploader's job (EventUploader, on its own thread): it takes the oldest pending
// events, posts them to ServerUrl() and removes the ones the service took by their insert_id.
// Until then, with no key configured, or while the player has not agreed to share usage data,
// the events only wait, so neither a dead network nor a missing key loses one.
//
// Consent: until the game says the player agreed (SetUploadConsent(Given)) nothing is handed to
// an uploader, though events are still queued so that a later yes sends them. A refusal empties
// the queue, on the disk too, and events logged while it stands are not kept.
//
// Threads: the game calls everything from the main thread; the uploader's side (UploadTarget,
// OldestPending, RemoveDelivered, TakeDroppedCount, Flush) may be called from the uploader's
// thread. One lock guards the queue; it is held for the queue's own disk writes, never while a
// request is on the network.
//
// The API key is a secret. The client keeps it for the uploader and never writes it to the log,
// nor the server address; log lines say only whether each is set.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/EventQueueFile.h"
#include "engine/platform/UploadConsent.h"

namespace Engine {

class EventAnalyticsClient {
 public:
  static constexpr const char* QUEUE_FILE_NAME = "analytics-events.jsonl";
  // The events the client logs by itself when session events are on. The "$" keeps them apart
  // from every name a game chooses.
  static constexpr const char* SESSION_START_EVENT = "$session_start";
  static constexpr const char* SESSION_END_EVENT = "$session_end";
  // session_id of events logged outside a session (before Init, after EndSession).
  static constexpr int64_t NO_SESSION = -1;

  // The client the game uses. Its queue lives in the data folder (DataDirectory); events logged
  // before the folder is chosen wait in memory and are written once it is.
  static EventAnalyticsClient& Shared();

  // A client whose queue lives in `folder`, read at once (tests, tools).
  explicit EventAnalyticsClient(const std::filesystem::path& folder,
                                size_t maxQueuedEvents = EventQueueFile::DEFAULT_MAX_RECORDS);
  EventAnalyticsClient(const EventAnalyticsClient&) = delete;
  EventAnalyticsClient& operator=(const EventAnalyticsClient&) = delete;

  // --- configuration, before Init ---
  // The address the uploader posts to: https, or http to this machine (UploadEndpoint).
  void SetServerUrl(std::string url);
  std::string ServerUrl() const;
  // With logging on, each queued event gets an info line (its name, never its properties).
  void SetLogging(bool enabled) { logging_ = enabled; }
  bool Logging() const { return logging_; }
  // With session events on, Init and EndSession log SESSION_START_EVENT and SESSION_END_EVENT.
  void SetTrackSessionEvents(bool enabled) { trackSessionEvents_ = enabled; }
  bool TrackSessionEvents() const { return trackSessionEvents_; }

  // Starts the client with the project's API key (empty when none is configured) and starts a
  // session. Logs once whether uploads are possible, without the key. A second Init is ignored
  // with a warning.
  void Init(std::string apiKey);
  bool IsInitialised() const { return initialised_; }
  bool HasApiKey() const { return !apiKey_.empty(); }
  // Whether an uploader could deliver the queue: an allowed server address and an API key.
  bool IsUploadConfigured() const;

  // The player's answer; Unanswered until the game tells. A refusal clears the queue.
  void SetUploadConsent(UploadConsent consent);
  UploadConsent Consent() const;
  // The session's start in milliseconds since the epoch, or NO_SESSION.
  int64_t SessionId() const { return sessionId_; }

  // Queues an event. `eventProperties` is a JSON object (or null for none); the client copies
  // what it needs during the call. An empty name or properties of another kind are an
  // ArgumentError; an I/O failure is not an error for the caller: it is logged once and the
  // event waits in memory until the disk takes it.
  void LogEvent(std::string_view eventType,
                const nlohmann::ordered_json& eventProperties = nlohmann::ordered_json::object());

  // Ends the session (the app calls it when it quits); with session events on it logs
  // SESSION_END_EVENT first. Events after it carry NO_SESSION.
  void EndSession();

  // --- the uploader's side ---
  // The events waiting for delivery, oldest first (a copy). Each is an object with event_type,
  // event_properties, time (milliseconds since the epoch), device_id, session_id, event_id (its
  // number within the client's run) and insert_id (unique, so the service can drop a re-sent
  // event).
  std::vector<nlohmann::ordered_json> PendingEvents() const;
  // The `count` oldest of them, or all when fewer wait.
  std::vector<nlohmann::ordered_json> OldestPending(size_t count) const;
  size_t PendingCount() const;
  // Where and with which key to deliver, when delivery is allowed now: started with a key, an
  // allowed address, the queue bound to its folder, and the player's consent given.
  bool UploadTarget(std::string& url, std::string& apiKey) const;
  // The `count` oldest pending events were delivered: they leave the queue, also on the disk.
  void Acknowledge(size_t count);
  // These events were delivered (or refused for good): they leave the queue. Answers whether the
  // queue's file no longer holds them.
  bool RemoveDelivered(const std::vector<std::string>& insertIds);
  // Events the queue's size cap dropped since the last call.
  size_t TakeDroppedCount();
  // Writes events an earlier I/O failure left in memory; true when the whole queue is on disk.
  bool Flush();
  // Empties the queue, on the disk too.
  void ClearQueue();
  // Called (on the caller's thread, the lock released) whenever the uploader may have something
  // new to do: an event queued, the client started, the consent changed. Empty to stop.
  void SetChangeListener(std::function<void()> listener);
  // Empty while the shared client waits for the data folder.
  std::filesystem::path QueueFilePath() const;

 private:
  EventAnalyticsClient();  // the shared client: the queue follows DataDirectory
  bool Bind();  // with the lock held
  void Queue(std::string_view eventType, const nlohmann::ordered_json& eventProperties);
  void Changed();

  mutable std::mutex mutex_;
  std::function<void()> changed_;
  UploadConsent consent_ = UploadConsent::Unanswered;

  std::optional<std::filesystem::path> folder_;  // the fixed folder, or none for DataDirectory's
  EventQueueFile queue_;
  std::string serverUrl_;
  std::string apiKey_;
  std::string deviceId_;
  bool logging_ = false;
  bool trackSessionEvents_ = false;
  bool initialised_ = false;
  int64_t sessionId_ = NO_SESSION;
  int64_t nextEventId_ = 1;
};

}  // namespace Engine
