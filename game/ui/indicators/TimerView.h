#pragma once
// TimerView: a minutes-and-seconds label ("02:05"). Hours are not shown.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/utils/TimeSpan.h"

namespace Corvane::UI::Components {

class TimerView : public Engine::Component {
  ENGINE_REFLECTED(TimerView);

 public:
  void SetTime(int seconds);
  // The minutes within the hour and the seconds, two digits each: 62:05 shows 02:05.
  void SetTime(Utils::TimeSpan timeSpan);

  void SetTimeText(Engine::Text* text) { timeText_ = text; }

 private:
  Engine::Ref<Engine::Text> timeText_;
};

}  // namespace Corvane::UI::Components
