#pragma once
// AnalyticsConsent: the player's answer to "Share anonymous usage data to help improve the
// game?". Nothing leaves the device before a yes. The answer is asked once, by a popup over the
// menu on the first launch (AnalyticsConsentPopup), can be changed at any time with the Analytics
// switch of the settings popup, and is kept in the preferences store under "AnalyticsConsent"
// ("yes" or "no").
//
// The command line may answer for one run (`--analytics-consent yes|no`: tests, bots, kiosks):
// that answer counts for the run, is not stored, and no popup asks. A player's own answer during
// the run (the switch) is stored and counts from then on.
//
// Until the answer is yes, events are still queued, so a later yes sends them; a no empties the
// queue and keeps nothing more (IAnalytics::ApplyConsent).
#include <optional>

#include "engine/platform/UploadConsent.h"

namespace Corvane::AnalyticsSystems {

class AnalyticsConsent {
 public:
  AnalyticsConsent() = delete;

  static constexpr const char* PrefsKey = "AnalyticsConsent";
  static constexpr const char* Question = "Share anonymous usage data to help improve the game?";

  // This run's answer from the command line; none to leave it to the player.
  static void SetRunAnswer(std::optional<bool> yes);
  static std::optional<bool> RunAnswer();
  // The player's stored answer; none before they gave one (or when the stored text is neither
  // "yes" nor "no").
  static std::optional<bool> StoredAnswer();
  // What counts now: the run's answer, else the stored one.
  static Engine::UploadConsent Current();
  // Whether the game asks at start-up: neither the run nor the player has answered.
  static bool NeedsAsking();

  // The player's answer: stored, counted for the rest of the run and handed to the back end.
  static void Answer(bool yes);
  // Hands Current() to the analytics back end (at start-up, before the first event).
  static void Apply();
};

}  // namespace Corvane::AnalyticsSystems
