#pragma once
// AmplitudeAnalytics: the back end in use. Events go to the event-analytics client
// (Engine::EventAnalyticsClient), which queues them durably for upload to the service; the
// buffer and the profile are the client's own business, so those calls do nothing here.
#include "engine/platform/EventAnalyticsClient.h"
#include "engine/platform/Settings.h"
#include "game/analytics/IAnalytics.h"

namespace Corvane::AnalyticsSystems::Implementations {

class AmplitudeAnalytics : public IAnalytics {
 public:
  // Over the shared client and this run's settings (Engine::Settings::Current()).
  AmplitudeAnalytics();
  // Sets the client up: the server address from the settings, the client's own logging and its
  // session events on, then the start with the settings' API key.
  AmplitudeAnalytics(Engine::EventAnalyticsClient& client, const Engine::Settings& settings);

  void ReportUserProfile(const Model::Player& player) override;
  void SendEventsBuffer() override;
  void ReportEvent(const std::string& eventName, const EventParameters& parameters) override;
  void ApplyConsent(Engine::UploadConsent consent) override;

 private:
  Engine::EventAnalyticsClient& amplitude_;
};

}  // namespace Corvane::AnalyticsSystems::Implementations
