/*
 * Saves changed preferences at frame end and spaces out the tries while saving fails.
 */
#include "engine/platform/PrefsAutoSaver.h"

#include <algorithm>

#include "engine/platform/PrefsStore.h"

namespace Engine {

void PrefsAutoSaver::OnFrameEnd() {
  if (!store_.HasUnsavedChanges()) return;
  Clock::time_point now = now_();
  // A zero wait_ means the last save went through, so nextTry_ is ignored.
  if (wait_ != Clock::duration::zero() && now < nextTry_) return;
  if (store_.Save()) {
    wait_ = Clock::duration::zero();
    return;
  }
  // The waits run 1, 2, 4, 8, 16, 32 and then 60 seconds, as 64 is capped.
  wait_ = wait_ == Clock::duration::zero() ? FIRST_RETRY : std::min(wait_ * 2, LAST_RETRY);
  nextTry_ = now + wait_;
}

}  // namespace Engine
