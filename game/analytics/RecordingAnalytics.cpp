/*
 * Logs each back-end call as one entry in a single list, which the query methods then filter by
 * kind. Construction swaps this object into the facade and destruction swaps the previous back end
 * in again.
 */
#include "game/analytics/RecordingAnalytics.h"

#include <algorithm>
#include <iterator>

#include "game/analytics/Analytics.h"

namespace Corvane::AnalyticsSystems {

// calls_ is declared before previous_, so the list already exists when this object is installed.
RecordingAnalytics::RecordingAnalytics() : previous_(Analytics::SetImplementation(this)) {}

RecordingAnalytics::~RecordingAnalytics() {
  // Only undo our own installation: a later one that is still in place is not ours to remove.
  IAnalytics* current = Analytics::SetImplementation(previous_);
  // The swap above also reads what was installed: if B replaced this recorder, current is B and
  // goes back in.
  if (current != this) Analytics::SetImplementation(current);
}

void RecordingAnalytics::ReportUserProfile(const Model::Player& player) {
  calls_.push_back({CallKind::ReportUserProfile, {}, {}, player});
}

void RecordingAnalytics::SendEventsBuffer() { calls_.push_back({CallKind::SendEventsBuffer, {}, {}, std::nullopt}); }

void RecordingAnalytics::ReportEvent(const std::string& eventName, const EventParameters& parameters) {
  // The parameters must be copied, since the facade empties its list once the send ends.
  calls_.push_back({CallKind::ReportEvent, eventName, parameters, std::nullopt});
}

std::vector<RecordingAnalytics::Call> RecordingAnalytics::Events() const {
  std::vector<Call> events;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(events),
               [](const Call& c) { return c.kind == CallKind::ReportEvent; });
  return events;
}

std::vector<std::string> RecordingAnalytics::EventNames() const {
  std::vector<std::string> names;
  for (const Call& c : calls_)
    if (c.kind == CallKind::ReportEvent) names.push_back(c.eventName);
  return names;
}

// After an enabled SessionStart(1), both ReportEvent and SendEventsBuffer count 2.
int RecordingAnalytics::CountOf(CallKind kind) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.kind == kind; }));
}

}  // namespace Corvane::AnalyticsSystems
