#pragma once
// IAnalytics: one analytics back end, the SDK behind the Analytics facade. The facade hands it
// its shared parameter list itself, not a copy: a back end takes what it needs during the call.
// ApplyConsent hands on the player's answer to sharing usage data (AnalyticsConsent): until it
// is Given a back end sends nothing; Refused empties whatever it keeps.
#include <string>

#include "engine/platform/UploadConsent.h"
#include "game/analytics/EventParameters.h"

namespace Corvane::Model {
class Player;
}

namespace Corvane::AnalyticsSystems {

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void ReportUserProfile(const Model::Player& player) = 0;
  virtual void SendEventsBuffer() = 0;
  virtual void ReportEvent(const std::string& eventName, const EventParameters& parameters) = 0;
  virtual void ApplyConsent(Engine::UploadConsent consent) = 0;
};

}  // namespace Corvane::AnalyticsSystems
