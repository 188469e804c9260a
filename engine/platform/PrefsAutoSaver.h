#pragma once
// Saves a preferences store at the end of every frame in which it changed, so a crash or a
// killed app never costs the player more than the frame it happened in. The app adds it to the
// world after opening the global store: world.AddSystem<PrefsAutoSaver>(PrefsStore::Global()).
//
// While saves fail (a full disk, a read-only folder) it does not try every frame: after a failure
// it waits FIRST_RETRY before the next try, twice as long after each further failure, up to
// LAST_RETRY; the first save that goes through ends the wait. The changes stay in memory meanwhile.
#include <chrono>
#include <functional>
#include <utility>

#include "engine/core/World.h"

namespace Engine {

class PrefsStore;

class PrefsAutoSaver : public WorldSystem {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration FIRST_RETRY = std::chrono::seconds(1);
  static constexpr Clock::duration LAST_RETRY = std::chrono::seconds(60);

  // `now` answers the wall-clock time the waits are measured in (tests give their own).
  explicit PrefsAutoSaver(PrefsStore& store, std::function<Clock::time_point()> now = Clock::now)
      : store_(store), now_(std::move(now)) {}
  void OnFrameEnd() override;

 private:
  PrefsStore& store_;
  std::function<Clock::time_point()> now_;
  Clock::duration wait_{};
  Clock::time_point nextTry_{};
};

}  // namespace Engine
