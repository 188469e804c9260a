#include "game/ui/indicators/TimerView.h"

#include <cstdio>
#include <cstdlib>

namespace Corvane::UI::Components {

ENGINE_REFLECT(TimerView) { type.Field("timeText", &TimerView::timeText_); }

void TimerView::SetTime(int seconds) { SetTime(Utils::TimeSpan::FromSeconds(seconds)); }

void TimerView::SetTime(Utils::TimeSpan timeSpan) {
  // Normalise first: a span may carry more than 59 seconds or minutes of an hour.
  const long total = std::labs(static_cast<long>(timeSpan.TotalSeconds()));
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", (total / 60) % 60, total % 60);
  timeText_->SetText(buffer);
}

}  // namespace Corvane::UI::Components
