/*
 * Shows progress through the levels as a label and a row of coloured icons. Setup and
 * ShowAllCleared each write the label and then hand LayOutIcons a count of passed levels, which
 * decides every shown icon's colour. The row's authored look is recorded on the first layout and
 * reused by later ones.
 */
#include "game/ui/menu/LevelArea.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(LevelArea) {
  type.Field("levelNumberText", &LevelArea::levelNumberText_);
  type.Field("levelIcons", &LevelArea::levelIcons_);
  type.Field("passedLevelColor", &LevelArea::passedLevelColor_);
  type.Field("selectedLevelColor", &LevelArea::selectedLevelColor_);
}

std::string LevelArea::LevelLabel(int levelNm, int levelCount) {
  return "AREA " + std::to_string(levelNm) + "/" + std::to_string(levelCount);
}

void LevelArea::Setup(int levelNm, int levelCount) {
  levelNumber_ = levelNm;
  Engine::Text* label = levelNumberText_.Get();
  if (label == nullptr) throw Engine::NullReferenceError("The level area has no label.");
  label->SetText(LevelLabel(levelNm, levelCount));
  // Levels count from 1 and icons from 0. Level 3 of 5 passes 2: icons 0 and 1 are passed, icon 2
  // is selected, and 3 and 4 keep their authored colours.
  LayOutIcons(levelCount, levelNm - 1, true);
}

void LevelArea::ShowAllCleared(int levelCount, const std::string& message) {
  levelNumber_ = levelCount;
  Engine::Text* label = levelNumberText_.Get();
  if (label == nullptr) throw Engine::NullReferenceError("The level area has no label.");
  label->SetText(message);
  LayOutIcons(levelCount, levelCount, false);
}

void LevelArea::LayOutIcons(int count, int passed, bool selected) {
  const int n = static_cast<int>(levelIcons_.size());
  // Every icon is checked before any is touched, so the loops below can use them without a test.
  for (int i = 0; i < n; ++i)
    if (levelIcons_[static_cast<size_t>(i)].Get() == nullptr)
      throw Engine::NullReferenceError("The level area's icon " + std::to_string(i) + " is not set.");
  // Recorded once, because the layout below overwrites both colours and offsets; reading them
  // again would return its own results.
  if (iconColors_.empty())
    for (const auto& icon : levelIcons_) {
      iconColors_.push_back(icon->Color());
      const auto* rect = icon->Node()->GetComponent<Engine::UiRect>();
      iconX_.push_back(rect != nullptr ? rect->AnchorOffset().x : 0.0f);
    }
  const bool covered = count <= n;
  // The authored spacing between two icons, kept when fewer are shown.
  const float step = n > 1 ? iconX_[1] - iconX_[0] : 0.0f;
  for (int i = 0; i < n; ++i) {
    Engine::Image* icon = levelIcons_[static_cast<size_t>(i)].Get();
    const bool shown = covered && i < count;
    icon->Node()->SetActive(shown);
    if (!shown) continue;
    if (auto* rect = icon->Node()->GetComponent<Engine::UiRect>()) {
      const Engine::Vec2 offset = rect->AnchorOffset();
      // Centres the shown icons around x = 0. With a step of 40, three icons sit at -40, 0 and 40,
      // and four at -60, -20, 20 and 60. The height stays as authored.
      rect->SetAnchorOffset({step * (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f), offset.y});
    }
    if (i < passed)
      icon->SetColor(passedLevelColor_);
    else if (i == passed && selected)
      icon->SetColor(selectedLevelColor_);
    else
      icon->SetColor(iconColors_[static_cast<size_t>(i)]);
  }
}

}  // namespace Corvane::UI::Components
