/*
 * Works out whether usage data may be uploaded from two sources, an in-memory answer for this run
 * and one in the preferences store, and hands the result to the back end.
 */
#include "game/analytics/AnalyticsConsent.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "game/analytics/Analytics.h"

namespace Corvane::AnalyticsSystems {

namespace {

std::optional<bool>& RunSlot() {
  static std::optional<bool> answer;
  return answer;
}

}  // namespace

void AnalyticsConsent::SetRunAnswer(std::optional<bool> yes) { RunSlot() = yes; }

std::optional<bool> AnalyticsConsent::RunAnswer() { return RunSlot(); }

std::optional<bool> AnalyticsConsent::StoredAnswer() {
  if (!Engine::PrefsStore::HasGlobal()) return std::nullopt;
  const std::string stored = Engine::PrefsStore::Global().GetString(PrefsKey, "");
  if (stored == "yes") return true;
  if (stored == "no") return false;
  return std::nullopt;
}

Engine::UploadConsent AnalyticsConsent::Current() {
  std::optional<bool> answer = RunSlot();
  // Tests whether an answer exists, not its value: a run answer of no gives Refused even when the
  // store says "yes".
  if (!answer) answer = StoredAnswer();
  if (!answer) return Engine::UploadConsent::Unanswered;
  return *answer ? Engine::UploadConsent::Given : Engine::UploadConsent::Refused;
}

bool AnalyticsConsent::NeedsAsking() { return Current() == Engine::UploadConsent::Unanswered; }

void AnalyticsConsent::Answer(bool yes) {
  // The player in front of the screen has the last word over the command line's answer.
  if (Engine::PrefsStore::HasGlobal()) {
    Engine::PrefsStore::Global().SetString(PrefsKey, yes ? "yes" : "no");
    // Left in place, a run answer of no would keep hiding the "yes" just stored, and Current()
    // would stay Refused.
    RunSlot().reset();
  } else {
    RunSlot() = yes;  // nowhere to keep it: it counts for this run
  }
  Engine::Log::Info(yes ? "Analytics: the player agreed to share usage data."
                        : "Analytics: the player declined to share usage data; the queued events were deleted.");
  // Comes after the answer is recorded, because Apply() reads it back through Current().
  Apply();
}

void AnalyticsConsent::Apply() { Analytics::Implementation().ApplyConsent(Current()); }

}  // namespace Corvane::AnalyticsSystems
