#pragma once
// Analytics: the one door to the analytics service. It owns the names of the game's events and
// of their parameters, builds each event's parameters in a shared list and hands the event to
// one back end, then asks the back end to send its buffer at once.
//
// The back end is AmplitudeAnalytics (the event-analytics client), made on first use. Anything
// else (tests, a build that reports elsewhere) installs its own with SetImplementation.
//
// Main thread only: an event is built and sent within one call, so no two events mix.
#include "game/analytics/IAnalytics.h"

namespace Corvane::Model {
class Player;
}

namespace Corvane::AnalyticsSystems {

class Analytics {
 public:
  Analytics() = delete;

  struct Events {
    static constexpr const char* SessionFirst = "session_first";
    static constexpr const char* SessionStart = "session_start";
    static constexpr const char* TutorialStarted = "tutorial_started";
    static constexpr const char* TutorialCompleted = "tutorial_completed";
    static constexpr const char* LevelStarted = "level_started";
    static constexpr const char* LevelCompleted = "level_completed";
    static constexpr const char* LevelFailed = "level_failed";
    static constexpr const char* LevelExit = "level_exit";
    static constexpr const char* LevelStageCompleted = "level_stage_completed";
  };

  struct Params {
    static constexpr const char* SessionCount = "session_count";  // int
    static constexpr const char* CustomId = "custom_id";          // string: the device's id
    static constexpr const char* LevelId = "level_id";            // int
    static constexpr const char* StageId = "stage_id";            // int
  };

  // User-profile attribute names; the profile carries none yet.
  struct Attributes {};

  // A launch, with the record's session count before start-up adds 1. The very first launch
  // (count 1) sends "session_first" before "session_start".
  static void SessionStart(int sessionCount);
  static void TutorialStarted();
  static void TutorialCompleted();
  static void LevelStarted(int levelId);
  static void LevelCompleted(int levelId);
  // A lost level: the level and the chunk at which the character died.
  static void LevelFailed(int levelId, int chunkNumber);
  static void LevelExit(int levelId);
  // A chapter of the level was cleared ("level_stage_completed").
  static void LevelChunkCompleted(int levelId, int chunkNumber);
  // Every save of the player record refreshes the profile; this ignores Enabled.
  static void UpdateProfile(const Model::Player& player);

  // When false, events are dropped (their parameters too); profile updates still go out.
  static bool Enabled();
  static void SetEnabled(bool enabled);

  // The back end in use: the installed one, else the built-in AmplitudeAnalytics.
  static IAnalytics& Implementation();
  // Installs `implementation` (not owned; nullptr for the built-in one) and returns the one
  // installed before.
  static IAnalytics* SetImplementation(IAnalytics* implementation);

 private:
  static void SendEvent(const char* eventName, bool immediately);
};

}  // namespace Corvane::AnalyticsSystems
