/*
 * Shows a level number as text and as coloured icons, deciding first whether the icon row is long
 * enough for that level.
 */
#include "game/ui/menu/LevelArea.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(LevelArea) {
  type.Field("levelNumberText", &LevelArea::levelNumberText_);
  type.Field("levelIcons", &LevelArea::levelIcons_);
  type.Field("passedLevelColor", &LevelArea::passedLevelColor_);
  type.Field("selectedLevelColor", &LevelArea::selectedLevelColor_);
}

std::string LevelArea::LevelLabel(int levelNm) { return "AREA " + std::to_string(levelNm) + "/10"; }

void LevelArea::Setup(int levelNm) {
  levelNumber_ = levelNm;
  Engine::Text* label = levelNumberText_.Get();
  if (label == nullptr) throw Engine::NullReferenceError("The level area has no label.");
  label->SetText(LevelLabel(levelNm));

  // With ten icons, level 10 is covered and level 11 is not.
  const bool covered = levelNm <= static_cast<int>(levelIcons_.size());
  ShowIcons(covered);
  if (!covered) return;
  for (int i = 0; i < levelNm; ++i) {
    Engine::Image* icon = levelIcons_[static_cast<size_t>(i)].Get();
    if (icon == nullptr) throw Engine::NullReferenceError("The level area's icon " + std::to_string(i) + " is not set.");
    // For level 3, icons 0 and 1 take the passed colour and icon 2 the selected one; icons from 3
    // on are not touched.
    icon->SetColor(i + 1 < levelNm ? passedLevelColor_ : selectedLevelColor_);
  }
}

// Unset icons are skipped here, whereas Setup throws for one it has to colour.
void LevelArea::ShowIcons(bool shown) const {
  for (const auto& icon : levelIcons_)
    if (Engine::Image* image = icon.Get()) image->Node()->SetActive(shown);
}

}  // namespace Corvane::UI::Components
