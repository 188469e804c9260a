#pragma once
// StartLevelButton: a button that starts one given level, for a level list laid out by hand
// (a level-select page). The menu itself starts levels from its main tab and sets none of
// these up; a content level list gives each entry its button and its number.
//
// OnButtonClicked is what the button runs: content binds it through the `button` field, and a
// press without a callback does nothing.
#include <functional>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

class StartLevelButton : public Engine::Component {
  ENGINE_REFLECTED(StartLevelButton);

 public:
  void Setup(int levelNm, std::function<void(int)> callback);
  // Calls the callback, when set, with the button's level.
  void OnButtonClicked();

  int LevelNumber() const { return levelNumber_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Optional: the button whose click runs OnButtonClicked.
  Engine::Ref<Engine::Button> button_;
  int levelNumber_ = 0;
  std::function<void(int)> onButtonCallback_;
  Engine::EventToken clickToken_ = 0;
};
