#pragma once
// LevelCard: how one level shows on the main menu tab's location card: the picture of its area
// and the area's name on the ribbon under it. The tab lists one per level, in level order.
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/ui/Sprite.h"

namespace Corvane::UI::Components {

struct LevelCard {
  ENGINE_REFLECTED(LevelCard);

 public:
  Engine::Sprite picture;
  std::string name;
};

}  // namespace Corvane::UI::Components
