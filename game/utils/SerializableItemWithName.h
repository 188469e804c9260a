#pragma once
// SerializableItemWithName: base of the records shown as items of a list in a config asset
// (weapons, waves, skill infos). `itemName` labels the item in the content tools and the
// developer panel; the game itself never reads it.
#include <string>

namespace Corvane::Utils {

class SerializableItemWithName {
 public:
  virtual ~SerializableItemWithName() = default;

  std::string itemName;

  // The label when `itemName` is empty ("Weapon", "Wave ", the skill's type name).
  virtual std::string ArrayItemNameDefault() const = 0;
  // `itemName`, or the default label when it is empty.
  std::string DisplayName() const;

 protected:
  SerializableItemWithName() = default;
  SerializableItemWithName(const SerializableItemWithName&) = default;
  SerializableItemWithName& operator=(const SerializableItemWithName&) = default;
  SerializableItemWithName(SerializableItemWithName&&) = default;
  SerializableItemWithName& operator=(SerializableItemWithName&&) = default;
};

}  // namespace Corvane::Utils
