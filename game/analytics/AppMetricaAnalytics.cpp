#include "game/analytics/AppMetricaAnalytics.h"

#include "engine/platform/AppMetricsClient.h"

namespace Corvane::AnalyticsSystems::Implementations {

// The shared client is looked up on every call, as the SDK's own static entry points are.
void AppMetricaAnalytics::ReportUserProfile(const Model::Player&) {
  Engine::AppMetricsClient::Shared().ReportUserProfile(nlohmann::ordered_json::object());
}

void AppMetricaAnalytics::SendEventsBuffer() { Engine::AppMetricsClient::Shared().SendEventsBuffer(); }

void AppMetricaAnalytics::ReportEvent(const std::string& eventName, const EventParameters& parameters) {
  Engine::AppMetricsClient::Shared().ReportEvent(eventName, parameters.ToJson());
}

void AppMetricaAnalytics::ApplyConsent(Engine::UploadConsent consent) {
  Engine::AppMetricsClient::Shared().SetUploadConsent(consent);
}

}  // namespace Corvane::AnalyticsSystems::Implementations
