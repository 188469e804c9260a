#include "engine/platform/EventAnalyticsClient.h"

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/UploadEndpoint.h"

namespace Engine {

namespace {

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

void EventAnalyticsClient::SetServerUrl(std::string url) {
  std::lock_guard lock(mutex_);
  serverUrl_ = std::move(url);
}

std::string EventAnalyticsClient::ServerUrl() const {
  std::lock_guard lock(mutex_);
  return serverUrl_;
}

void EventAnalyticsClient::Init(std::string apiKey) {
  {
    std::lock_guard lock(mutex_);
    if (initialised_) {
      Log::Warning("The analytics client is already started; the second start is ignored.");
      return;
    }
    initialised_ = true;
    apiKey_ = std::move(apiKey);
    Bind();
    sessionId_ = EventQueueFile::NowMilliseconds();

    // One line about uploads per start, never with the key or the address in it.
    if (apiKey_.empty()) {
      Log::Info(
          "Analytics uploads are off: no API key is configured. Events are kept in the queue and sent once a key "
          "is set.");
    } else if (!UploadEndpoint::IsAllowed(serverUrl_)) {
      Log::Warning(serverUrl_.empty()
                       ? "Analytics uploads are off: no server address is configured. Events are kept in the queue."
                       : Format("Analytics uploads are off: the server address is not {0}. Events are kept in the "
                                "queue.",
                                UploadEndpoint::RULE));
    } else if (!LooksLikeApiKey(apiKey_)) {
      Log::Warning("The analytics API key is not 32 hexadecimal digits; the service may refuse the uploads.");
    } else if (logging_) {
      Log::Info(Format("Analytics client started; {0} events wait in the queue.", queue_.Count()));
    }
  }
  if (trackSessionEvents_) Queue(SESSION_START_EVENT, nlohmann::ordered_json::object());
  Changed();
}

bool EventAnalyticsClient::IsUploadConfigured() const {
  std::lock_guard lock(mutex_);
  return !apiKey_.empty() && UploadEndpoint::IsAllowed(serverUrl_);
}

void EventAnalyticsClient::SetUploadConsent(UploadConsent consent) {
  {
    std::lock_guard lock(mutex_);
    consent_ = consent;
    if (consent == UploadConsent::Refused) {
      Bind();
      queue_.Clear();
      queue_.TakeDroppedCount();
    }
  }
  Changed();
}

UploadConsent EventAnalyticsClient::Consent() const {
  std::lock_guard lock(mutex_);
  return consent_;
}

void EventAnalyticsClient::LogEvent(std::string_view eventType, const nlohmann::ordered_json& eventProperties) {
  if (eventType.empty()) throw ArgumentError("An analytics event needs a name");
  if (!eventProperties.is_object() && !eventProperties.is_null())
    throw ArgumentError(Format("The properties of the analytics event \"{0}\" must be a JSON object", eventType));
  Queue(eventType, eventProperties.is_null() ? nlohmann::ordered_json::object() : eventProperties);
  Changed();
}

void EventAnalyticsClient::Queue(std::string_view eventType, const nlohmann::ordered_json& eventProperties) {
  std::lock_guard lock(mutex_);
  // The player said no: nothing of the session is kept.
  if (consent_ == UploadConsent::Refused) return;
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
  queue_.Push(std::move(event));
  if (logging_) Log::Info(Format("Analytics event \"{0}\" queued ({1} waiting)", eventType, queue_.Count()));
}

void EventAnalyticsClient::EndSession() {
  if (sessionId_ == NO_SESSION) return;
  if (trackSessionEvents_) Queue(SESSION_END_EVENT, nlohmann::ordered_json::object());
  {
    std::lock_guard lock(mutex_);
    sessionId_ = NO_SESSION;
  }
  Changed();
}

std::vector<nlohmann::ordered_json> EventAnalyticsClient::PendingEvents() const {
  std::lock_guard lock(mutex_);
  return queue_.Records();
}

std::vector<nlohmann::ordered_json> EventAnalyticsClient::OldestPending(size_t count) const {
  std::lock_guard lock(mutex_);
  const auto& records = queue_.Records();
  return std::vector<nlohmann::ordered_json>(
      records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min(count, records.size())));
}

size_t EventAnalyticsClient::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.Count();
}

bool EventAnalyticsClient::UploadTarget(std::string& url, std::string& apiKey) const {
  std::lock_guard lock(mutex_);
  if (!initialised_ || consent_ != UploadConsent::Given || apiKey_.empty() || !queue_.IsOpen() ||
      !UploadEndpoint::IsAllowed(serverUrl_))
    return false;
  url = serverUrl_;
  apiKey = apiKey_;
  return true;
}

void EventAnalyticsClient::Acknowledge(size_t count) {
  std::lock_guard lock(mutex_);
  queue_.Acknowledge(count);
}

bool EventAnalyticsClient::RemoveDelivered(const std::vector<std::string>& insertIds) {
  std::lock_guard lock(mutex_);
  bool durable = false;
  queue_.Remove(insertIds, &durable);
  return durable;
}

size_t EventAnalyticsClient::TakeDroppedCount() {
  std::lock_guard lock(mutex_);
  return queue_.TakeDroppedCount();
}

bool EventAnalyticsClient::Flush() {
  std::lock_guard lock(mutex_);
  return Bind() && queue_.Flush();
}

void EventAnalyticsClient::ClearQueue() {
  std::lock_guard lock(mutex_);
  Bind();
  queue_.Clear();
  queue_.TakeDroppedCount();
}

void EventAnalyticsClient::SetChangeListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  changed_ = std::move(listener);
}

std::filesystem::path EventAnalyticsClient::QueueFilePath() const {
  std::lock_guard lock(mutex_);
  return queue_.FilePath();
}

void EventAnalyticsClient::Changed() {
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    listener = changed_;
  }
  if (listener) listener();
}

}  // namespace Engine
