/*
 * Binds a card's two fields to the names content fills them by.
 */
#include "game/ui/menu/LevelCard.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(LevelCard) {
  type.Field("picture", &LevelCard::picture);
  type.Field("name", &LevelCard::name);
}

}  // namespace Corvane::UI::Components
