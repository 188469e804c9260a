/*
 * Turns each game event into calls on one back end. The reporting methods fill a shared parameter
 * list, then SendEvent hands it over and empties it, so parameters must be added before the send
 * and within the same call. Profile updates bypass both the list and the enabled switch.
 */
#include "game/analytics/Analytics.h"

#include <memory>

#include "engine/platform/DeviceId.h"
#include "game/analytics/AmplitudeAnalytics.h"

namespace Corvane::AnalyticsSystems {

namespace {

struct State {
  EventParameters parameters;
  std::unique_ptr<IAnalytics> builtIn;  // made on first use
  IAnalytics* installed = nullptr;
  bool enabled = true;
};

State& S() {
  // Built on the first call, so static initialisers elsewhere can use it whatever order they run
  // in.
  static State state;
  return state;
}

EventParameters& Parameters() { return S().parameters; }

}  // namespace

bool Analytics::Enabled() { return S().enabled; }
void Analytics::SetEnabled(bool enabled) { S().enabled = enabled; }

IAnalytics& Analytics::Implementation() {
  State& s = S();
  // An installed back end returns before the built-in one is made, so a test that installs its own
  // first does not start the real client.
  if (s.installed != nullptr) return *s.installed;
  if (!s.builtIn) s.builtIn = std::make_unique<Implementations::AmplitudeAnalytics>();
  return *s.builtIn;
}

IAnalytics* Analytics::SetImplementation(IAnalytics* implementation) {
  IAnalytics* previous = S().installed;
  S().installed = implementation;
  return previous;
}

void Analytics::SendEvent(const char* eventName, bool immediately) {
  // The list is emptied whatever happens, also when a back end throws, so the next event never
  // starts with this one's parameters.
  struct ClearOnExit {
    ~ClearOnExit() { Parameters().Clear(); }
  } clear;
  // Returns after the guard exists, so a disabled event still has its parameters dropped.
  if (!Enabled()) return;
  IAnalytics& backEnd = Implementation();
  backEnd.ReportEvent(eventName, Parameters());
  if (immediately) backEnd.SendEventsBuffer();
}

void Analytics::SessionStart(int sessionCount) {
  // The id first: if the data folder cannot give one, no half-built event is left behind.
  const std::string& deviceId = Engine::DeviceId::Current();
  // Must come before the two Add calls: SendEvent empties the list, so parameters added earlier
  // would go out with session_first and be missing from session_start.
  if (sessionCount == 1) SendEvent(Events::SessionFirst, true);
  Parameters().Add(Params::SessionCount, sessionCount);
  Parameters().Add(Params::CustomId, deviceId);
  SendEvent(Events::SessionStart, true);
}

void Analytics::TutorialStarted() { SendEvent(Events::TutorialStarted, true); }

void Analytics::TutorialCompleted() { SendEvent(Events::TutorialCompleted, true); }

void Analytics::LevelStarted(int levelId) {
  Parameters().Add(Params::LevelId, levelId);
  SendEvent(Events::LevelStarted, true);
}

void Analytics::LevelCompleted(int levelId) {
  Parameters().Add(Params::LevelId, levelId);
  SendEvent(Events::LevelCompleted, true);
}

void Analytics::LevelFailed(int levelId, int chunkNumber) {
  Parameters().Add(Params::LevelId, levelId);
  // The chunk number travels as stage_id, the key LevelChunkCompleted also uses, so losses and
  // clears share one stage numbering.
  Parameters().Add(Params::StageId, chunkNumber);
  SendEvent(Events::LevelFailed, true);
}

void Analytics::LevelExit(int levelId) {
  Parameters().Add(Params::LevelId, levelId);
  SendEvent(Events::LevelExit, true);
}

void Analytics::LevelChunkCompleted(int levelId, int chunkNumber) {
  Parameters().Add(Params::LevelId, levelId);
  Parameters().Add(Params::StageId, chunkNumber);
  SendEvent(Events::LevelStageCompleted, true);
}

void Analytics::UpdateProfile(const Model::Player& player) {
  IAnalytics& backEnd = Implementation();
  backEnd.ReportUserProfile(player);
  backEnd.SendEventsBuffer();
}

}  // namespace Corvane::AnalyticsSystems
