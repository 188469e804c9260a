#pragma once
// EventAnalyticsClient: the engine's event-analytics client, the SDK the game's main analytics
// back end talks to. It is configured with the service's server address and the project's API
// key, and LogEvent turns a named event with its properties into a record of the durable queue
// (EventQueueFile) in the data folder: the event is on the disk before LogEvent returns, costs
// the frame one small append, and waits there until it has been delivered.
//
// Delivery is the uploader's job, outside this class: it reads PendingEvents(), posts them to
// ServerUrl() over HTTPS and calls Acknowledge(n) for the n oldest the service accepted. Until
// then, or with no key configured, the events only wait, so neither a dead network nor a missing
// key loses one.
//
// The API key is a secret. The client keeps it for the uploader and never writes it to the log,
// nor the server address; log lines say only whether each is set.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/EventQueueFile.h"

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
  // The HTTPS address the uploader posts to.
  void SetServerUrl(std::string url) { serverUrl_ = std::move(url); }
  const std::string& ServerUrl() const { return serverUrl_; }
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
  // Whether an uploader may deliver the queue: an https server address and an API key.
  bool IsUploadConfigured() const;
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
  // The events waiting for delivery, oldest first. Each is an object with event_type,
  // event_properties, time (milliseconds since the epoch), device_id, session_id, event_id (its
  // number within the client's run) and insert_id (unique, so the service can drop a re-sent
  // event).
  const std::vector<nlohmann::ordered_json>& PendingEvents() const { return queue_.Records(); }
  // The `count` oldest pending events were delivered: they leave the queue, also on the disk.
  void Acknowledge(size_t count);
  // Writes events an earlier I/O failure left in memory; true when the whole queue is on disk.
  bool Flush();
  // Empty while the shared client waits for the data folder.
  const std::filesystem::path& QueueFilePath() const { return queue_.FilePath(); }

 private:
  EventAnalyticsClient();  // the shared client: the queue follows DataDirectory
  bool Bind();
  void Queue(std::string_view eventType, const nlohmann::ordered_json& eventProperties);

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
