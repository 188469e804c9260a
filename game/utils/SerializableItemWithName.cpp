/*
 * Picks an item's label, asking the derived class only when itemName is empty.
 */
#include "game/utils/SerializableItemWithName.h"

namespace Corvane::Utils {

std::string SerializableItemWithName::DisplayName() const {
  return itemName.empty() ? ArrayItemNameDefault() : itemName;
}

}  // namespace Corvane::Utils
