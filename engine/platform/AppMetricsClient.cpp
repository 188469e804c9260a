#include "engine/platform/AppMetricsClient.h"

#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceId.h"

namespace Engine {

AppMetricsClient& AppMetricsClient::Shared() {
  // Built on the first call, so the shared session id is the time of that call.
  static AppMetricsClient shared;
  return shared;
}

// The service counts a session per run of the app, from the client's start.
AppMetricsClient::AppMetricsClient() : queue_(QUEUE_FILE_NAME), sessionId_(EventQueueFile::NowMilliseconds()) {}

AppMetricsClient::AppMetricsClient(const std::filesystem::path& folder, size_t maxQueuedRecords)
    : folder_(folder), queue_(QUEUE_FILE_NAME, maxQueuedRecords), sessionId_(EventQueueFile::NowMilliseconds()) {
  Bind();
}

bool AppMetricsClient::Bind() { return queue_.OpenWhenReady(folder_, deviceId_, "App metrics"); }

void AppMetricsClient::ReportEvent(std::string_view eventName, const nlohmann::ordered_json& parameters) {
  if (eventName.empty()) throw ArgumentError("An app-metrics event needs a name");
  if (!parameters.is_object() && !parameters.is_null())
    throw ArgumentError(Format("The parameters of the app-metrics event \"{0}\" must be a JSON object", eventName));
  Queue({
      {"kind", EVENT_KIND},
      {"name", std::string(eventName)},
      {"parameters", parameters.is_null() ? nlohmann::ordered_json::object() : parameters},
  });
}

void AppMetricsClient::ReportUserProfile(const nlohmann::ordered_json& profile) {
  if (!profile.is_object()) throw ArgumentError("A user profile must be a JSON object");
  Queue({{"kind", PROFILE_KIND}, {"profile", profile}});
}

void AppMetricsClient::SetUploadConsent(UploadConsent consent) {
  consent_ = consent;
  if (consent != UploadConsent::Refused) return;
  Bind();
  queue_.Clear();
  queue_.TakeDroppedCount();
  sendRequested_ = false;
}

void AppMetricsClient::Queue(nlohmann::ordered_json record) {
  if (consent_ == UploadConsent::Refused) return;
  Bind();
  record["time"] = EventQueueFile::NowMilliseconds();
  record["device_id"] = deviceId_;
  record["session_id"] = sessionId_;
  record["insert_id"] = EventQueueFile::NewRecordId();
  queue_.Push(std::move(record));
}

void AppMetricsClient::SendEventsBuffer() {
  if (Bind()) queue_.Flush();
  // The request is raised even if the queue could not be bound, but an empty queue raises none.
  if (queue_.Count() > 0) sendRequested_ = true;
}

void AppMetricsClient::Acknowledge(size_t count) {
  queue_.Acknowledge(count);
  // With 5 records queued, acknowledging 3 leaves 2 and the request stands.
  if (queue_.Count() == 0) sendRequested_ = false;
}

}  // namespace Engine
