#pragma once
// LevelArea: the "AREA n/N" label of the main menu tab (N levels in the game) and the row of
// level icons beneath it, one icon per level, centred. The icons of the levels already won take
// the passed colour and the offered level's icon the selected colour; later icons keep the
// colour the template gives them. Once every level is won the label says so instead
// (ShowAllCleared) and every icon shows as passed.
//
// A game with more levels than the row has icons shows only the label: the row is hidden rather
// than cut short.
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Corvane::UI::Components {

class LevelArea : public Engine::Component {
  ENGINE_REFLECTED(LevelArea);

 public:
  // Shows level `levelNm` (counted from 1) of `levelCount`. The label needs a text
  // (Engine::NullReferenceError).
  void Setup(int levelNm, int levelCount);
  // Every one of `levelCount` levels won: `message` instead of the label, every icon passed.
  void ShowAllCleared(int levelCount, const std::string& message);

  int LevelNumber() const { return levelNumber_; }
  Engine::Text* LevelNumberText() const { return levelNumberText_.Get(); }
  const std::vector<Engine::Ref<Engine::Image>>& LevelIcons() const { return levelIcons_; }
  const Engine::Rgba& PassedLevelColor() const { return passedLevelColor_; }
  const Engine::Rgba& SelectedLevelColor() const { return selectedLevelColor_; }

  // "AREA 3/5" for level 3 of 5.
  static std::string LevelLabel(int levelNm, int levelCount);

 private:
  // Shows the first `count` icons centred on the row (all hidden when the row has fewer), and
  // colours the first `passed` as passed, the next one (when `selected`) as selected, the rest
  // as the template has them.
  void LayOutIcons(int count, int passed, bool selected);

  Engine::Ref<Engine::Text> levelNumberText_;
  std::vector<Engine::Ref<Engine::Image>> levelIcons_;
  Engine::Rgba passedLevelColor_{0.35f, 0.85f, 0.35f, 1.0f};
  Engine::Rgba selectedLevelColor_{1.0f, 0.8f, 0.1f, 1.0f};
  int levelNumber_ = 0;
  // The icons' authored colours and x offsets, taken at the first setup.
  std::vector<Engine::Rgba> iconColors_;
  std::vector<float> iconX_;
};

}  // namespace Corvane::UI::Components
