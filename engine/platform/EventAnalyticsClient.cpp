/*
 * Turns named events into JSON records and hands them to a durable queue, which an uploader
 * empties from the front. LogEvent checks its input and passes it to Queue, the step that session
 * events share; Queue binds the file if it can, stamps the record and pushes it. Events are
 * accepted before Init and before the data folder is known, and are completed when the queue
 * opens. Init and EndSession set and clear the session id that Queue copies into each record.
 */
#include "engine/platform/EventAnalyticsClient.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/IWebLinkOpener.h"

namespace Engine {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The form of the service's project keys: 32 hexadecimal digits.
bool LooksLikeApiKey(std::string_view key) {
  if (key.size() != 32) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

EventAnalyticsClient& EventAnalyticsClient::Shared() {
  static EventAnalyticsClient shared;
  return shared;
}

// With folder_ unset, Bind waits for DataDirectory, so the queue is not opened here.
EventAnalyticsClient::EventAnalyticsClient() : queue_(QUEUE_FILE_NAME) {}

EventAnalyticsClient::EventAnalyticsClient(const std::filesystem::path& folder, size_t maxQueuedEvents)
    : folder_(folder), queue_(QUEUE_FILE_NAME, maxQueuedEvents) {
  Bind();
}

// Cheap to repeat: an open queue answers true at once. The call that opens it also fills
// deviceId_.
bool EventAnalyticsClient::Bind() { return queue_.OpenWhenReady(folder_, deviceId_, "Analytics events"); }

void EventAnalyticsClient::Init(std::string apiKey) {
  if (initialised_) {
    Log::Warning("The analytics client is already started; the second start is ignored.");
    return;
  }
  initialised_ = true;
  apiKey_ = std::move(apiKey);
  Bind();
  // Set before the session start event is queued below, so that event carries the new session's
  // id.
  sessionId_ = EventQueueFile::NowMilliseconds();

  // One line about uploads per start, never with the key or the address in it.
  if (apiKey_.empty()) {
    Log::Info("Analytics uploads are off: no API key is configured. Events are kept in the queue and sent once a key "
              "is set.");
  } else if (!StartsWith(serverUrl_, "https://") || !IWebLinkOpener::IsWebUrl(serverUrl_)) {
    Log::Warning(serverUrl_.empty()
                     ? "Analytics uploads are off: no server address is configured. Events are kept in the queue."
                     : "Analytics uploads are off: the server address is not an https link. Events are kept in the "
                       "queue.");
  } else if (!LooksLikeApiKey(apiKey_)) {
    Log::Warning("The analytics API key is not 32 hexadecimal digits; the service may refuse the uploads.");
  } else if (logging_) {
    Log::Info(Format("Analytics client started; {0} events wait in the queue.", queue_.Count()));
  }
  if (trackSessionEvents_) Queue(SESSION_START_EVENT, nlohmann::ordered_json::object());
}

// Must agree with the checks in Init. The form of the key is not part of it: a key of 31 digits
// gets a warning there but still counts as configured here.
bool EventAnalyticsClient::IsUploadConfigured() const {
  return !apiKey_.empty() && StartsWith(serverUrl_, "https://") && IWebLinkOpener::IsWebUrl(serverUrl_);
}

void EventAnalyticsClient::LogEvent(std::string_view eventType, const nlohmann::ordered_json& eventProperties) {
  if (eventType.empty()) throw ArgumentError("An analytics event needs a name");
  if (!eventProperties.is_object() && !eventProperties.is_null())
    throw ArgumentError(Format("The properties of the analytics event \"{0}\" must be a JSON object", eventType));
  // Null becomes {}, so event_properties is an object in every record.
  Queue(eventType, eventProperties.is_null() ? nlohmann::ordered_json::object() : eventProperties);
}

void EventAnalyticsClient::Queue(std::string_view eventType, const nlohmann::ordered_json& eventProperties) {
  // Binding comes first so that deviceId_ is filled before it is copied. While the folder is
  // unknown the record gets an empty device_id, which the queue replaces on opening.
  Bind();
  int64_t now = EventQueueFile::NowMilliseconds();
  nlohmann::ordered_json event = {
      {"event_type", std::string(eventType)},
      {"event_properties", eventProperties},
      {"time", now},
      {"device_id", deviceId_},
      {"session_id", sessionId_},
      {"event_id", nextEventId_++},
      {"insert_id", EventQueueFile::NewRecordId()},
  };
  // The result is not needed: after a failed write the queue keeps the record in memory and
  // retries on a later write.
  queue_.Push(std::move(event));
  if (logging_) Log::Info(Format("Analytics event \"{0}\" queued ({1} waiting)", eventType, queue_.Count()));
}

void EventAnalyticsClient::EndSession() {
  // Makes a second call, or one before Init, do nothing.
  if (sessionId_ == NO_SESSION) return;
  // Queued while sessionId_ is still set, so the end event belongs to the session it closes.
  if (trackSessionEvents_) Queue(SESSION_END_EVENT, nlohmann::ordered_json::object());
  sessionId_ = NO_SESSION;
}

// Counts from the front of the queue as it stands at this call: 3 of 10 leaves the 7 newest. A
// count above the number waiting throws.
void EventAnalyticsClient::Acknowledge(size_t count) { queue_.Acknowledge(count); }

// False while no folder is bound, even if nothing is waiting.
bool EventAnalyticsClient::Flush() { return Bind() && queue_.Flush(); }

}  // namespace Engine
