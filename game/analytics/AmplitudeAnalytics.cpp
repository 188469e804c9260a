/*
 * Passes the game's events to the event-analytics client, which is set up once in the constructor
 * and held by reference, so it must outlive this object.
 */
#include "game/analytics/AmplitudeAnalytics.h"

namespace Corvane::AnalyticsSystems::Implementations {

AmplitudeAnalytics::AmplitudeAnalytics()
    : AmplitudeAnalytics(Engine::EventAnalyticsClient::Shared(), Engine::Settings::Current()) {}

AmplitudeAnalytics::AmplitudeAnalytics(Engine::EventAnalyticsClient& client, const Engine::Settings& settings)
    : amplitude_(client) {
  // Address, logging and session tracking are set before Init, so the client starts with them in
  // place.
  amplitude_.SetServerUrl(settings.AnalyticsEndpoint());
  amplitude_.SetLogging(true);
  amplitude_.SetTrackSessionEvents(true);
  amplitude_.Init(settings.AnalyticsApiKey());
}

void AmplitudeAnalytics::ReportUserProfile(const Model::Player&) {}

void AmplitudeAnalytics::SendEventsBuffer() {}

void AmplitudeAnalytics::ReportEvent(const std::string& eventName, const EventParameters& parameters) {
  amplitude_.LogEvent(eventName, parameters.ToJson());
}

void AmplitudeAnalytics::ApplyConsent(Engine::UploadConsent consent) { amplitude_.SetUploadConsent(consent); }

}  // namespace Corvane::AnalyticsSystems::Implementations
