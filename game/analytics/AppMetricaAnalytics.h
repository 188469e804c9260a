#pragma once
// AppMetricaAnalytics: the back end for the app-metrics client (Engine::AppMetricsClient).
// Nothing selects it by default; a build installs it with Analytics::SetImplementation.
#include "game/analytics/IAnalytics.h"

namespace Corvane::AnalyticsSystems::Implementations {

class AppMetricaAnalytics : public IAnalytics {
 public:
  // The profile it reports is a new, empty one: nothing of the player record goes into it.
  void ReportUserProfile(const Model::Player& player) override;
  void SendEventsBuffer() override;
  void ReportEvent(const std::string& eventName, const EventParameters& parameters) override;
  void ApplyConsent(Engine::UploadConsent consent) override;
};

}  // namespace Corvane::AnalyticsSystems::Implementations
