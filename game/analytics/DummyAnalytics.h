#pragma once
// DummyAnalytics: a back end that reports nothing, for builds that must not send anything.
#include "game/analytics/IAnalytics.h"

namespace Corvane::AnalyticsSystems::Implementations {

class DummyAnalytics : public IAnalytics {
 public:
  void ReportUserProfile(const Model::Player&) override {}
  void SendEventsBuffer() override {}
  void ReportEvent(const std::string&, const EventParameters&) override {}
  void ApplyConsent(Engine::UploadConsent) override {}
};

}  // namespace Corvane::AnalyticsSystems::Implementations
