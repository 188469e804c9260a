#pragma once
// RecordingAnalytics: a back end that remembers every call it receives, in order, for tests and
// the bot to check what the game reported. While it lives it is the facade's back end:
//
//   RecordingAnalytics analytics;        // installed
//   Player::Load();                      // ... play ...
//   EXPECT_EQ(analytics.EventNames(), (std::vector<std::string>{"session_first", ...}));
//
// Its destructor puts back the back end installed before it.
#include <optional>
#include <string>
#include <vector>

#include "game/analytics/IAnalytics.h"
#include "game/model/Player.h"

namespace Corvane::AnalyticsSystems {

class RecordingAnalytics : public IAnalytics {
 public:
  enum class CallKind { ReportUserProfile, SendEventsBuffer, ReportEvent };
  struct Call {
    CallKind kind;
    std::string eventName;                 // ReportEvent
    EventParameters parameters;            // ReportEvent: a copy taken during the call
    std::optional<Model::Player> profile;  // ReportUserProfile: the record as it was then
  };

  RecordingAnalytics();
  ~RecordingAnalytics() override;
  RecordingAnalytics(const RecordingAnalytics&) = delete;
  RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

  void ReportUserProfile(const Model::Player& player) override;
  void SendEventsBuffer() override;
  void ReportEvent(const std::string& eventName, const EventParameters& parameters) override;
  // Kept apart from Calls(): the consent is the run's setting, not a report.
  void ApplyConsent(Engine::UploadConsent consent) override { consents_.push_back(consent); }

  const std::vector<Call>& Calls() const { return calls_; }
  // The ReportEvent calls only.
  std::vector<Call> Events() const;
  std::vector<std::string> EventNames() const;
  int CountOf(CallKind kind) const;
  void Clear() { calls_.clear(); }
  // Every consent handed on, in order.
  const std::vector<Engine::UploadConsent>& Consents() const { return consents_; }

 private:
  std::vector<Call> calls_;
  std::vector<Engine::UploadConsent> consents_;
  IAnalytics* previous_;
};

}  // namespace Corvane::AnalyticsSystems
