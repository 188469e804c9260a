#pragma once
// AppMetricsClient: the engine's app-metrics client, the SDK behind the game's second analytics
// back end. It reports named events with parameters and user profiles, and sends its buffer when
// asked. Like the event-analytics client, it keeps everything in a durable queue in the data
// folder (EventQueueFile): a report is on the disk before the call returns and waits there until
// an uploader has delivered it; nothing goes over the network yet.
//
// A refused consent (SetUploadConsent) empties the queue and keeps nothing more, as the
// event-analytics client does.
//
// The uploader's side: PendingRecords() in order, IsSendRequested() telling that the game asked
// for the buffer to go out now, Acknowledge(n) for the n oldest that were delivered.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/EventQueueFile.h"
#include "engine/platform/UploadConsent.h"

namespace Engine {

class AppMetricsClient {
 public:
  static constexpr const char* QUEUE_FILE_NAME = "app-metrics.jsonl";
  // The "kind" of each queued record.
  static constexpr const char* EVENT_KIND = "event";
  static constexpr const char* PROFILE_KIND = "profile";

  // The client the game uses; its queue lives in the data folder (DataDirectory), bound once the
  // folder is chosen. Reports made before wait in memory.
  static AppMetricsClient& Shared();

  // A client whose queue lives in `folder`, read at once (tests, tools).
  explicit AppMetricsClient(const std::filesystem::path& folder,
                            size_t maxQueuedRecords = EventQueueFile::DEFAULT_MAX_RECORDS);
  AppMetricsClient(const AppMetricsClient&) = delete;
  AppMetricsClient& operator=(const AppMetricsClient&) = delete;

  // Queues an event with its parameters (a JSON object, or null for none). An empty name or
  // parameters of another kind are an ArgumentError; I/O failures are logged once and the record
  // waits in memory.
  void ReportEvent(std::string_view eventName,
                   const nlohmann::ordered_json& parameters = nlohmann::ordered_json::object());
  // Queues the user profile's attributes (a JSON object; an empty one is a profile with none).
  void ReportUserProfile(const nlohmann::ordered_json& profile);
  // Asks for the buffer to be sent now: writes whatever an I/O failure left in memory and marks
  // the send as requested for the uploader.
  void SendEventsBuffer();

  // The player's answer to sharing usage data; a refusal empties the queue, on the disk too.
  void SetUploadConsent(UploadConsent consent);
  UploadConsent Consent() const { return consent_; }

  // --- the uploader's side ---
  // Records oldest first: kind (EVENT_KIND or PROFILE_KIND), name and parameters (events) or
  // profile (profiles), time (milliseconds since the epoch), device_id, session_id (the start of
  // this client's run) and insert_id (unique per record).
  const std::vector<nlohmann::ordered_json>& PendingRecords() const { return queue_.Records(); }
  bool IsSendRequested() const { return sendRequested_; }
  // The `count` oldest records were delivered; once none is left the send request is done.
  void Acknowledge(size_t count);
  // Empty while the shared client waits for the data folder.
  const std::filesystem::path& QueueFilePath() const { return queue_.FilePath(); }

 private:
  AppMetricsClient();  // the shared client: the queue follows DataDirectory
  bool Bind();
  void Queue(nlohmann::ordered_json record);

  std::optional<std::filesystem::path> folder_;
  EventQueueFile queue_;
  std::string deviceId_;
  int64_t sessionId_;
  bool sendRequested_ = false;
  UploadConsent consent_ = UploadConsent::Unanswered;
};

}  // namespace Engine
