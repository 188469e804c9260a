#pragma once
// LevelArea: the "AREA n/10" label of the main menu tab and the row of level icons beneath it.
// The icons of the levels already won take the passed colour and the offered level's icon the
// selected colour; later icons keep the colour the template gives them.
//
// A level beyond the row (level 11 of a ten-icon row) shows only the label: the row is hidden
// rather than coloured half-way. The row comes back for a level it covers.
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
  // Shows level `levelNm` (counted from 1). The label needs a text (Engine::NullReferenceError).
  void Setup(int levelNm);

  int LevelNumber() const { return levelNumber_; }
  Engine::Text* LevelNumberText() const { return levelNumberText_.Get(); }
  const std::vector<Engine::Ref<Engine::Image>>& LevelIcons() const { return levelIcons_; }
  const Engine::Rgba& PassedLevelColor() const { return passedLevelColor_; }
  const Engine::Rgba& SelectedLevelColor() const { return selectedLevelColor_; }

  // "AREA 3/10" for level 3.
  static std::string LevelLabel(int levelNm);

 private:
  void ShowIcons(bool shown) const;

  Engine::Ref<Engine::Text> levelNumberText_;
  std::vector<Engine::Ref<Engine::Image>> levelIcons_;
  Engine::Rgba passedLevelColor_{0.35f, 0.85f, 0.35f, 1.0f};
  Engine::Rgba selectedLevelColor_{1.0f, 0.8f, 0.1f, 1.0f};
  int levelNumber_ = 0;
};

}  // namespace Corvane::UI::Components
