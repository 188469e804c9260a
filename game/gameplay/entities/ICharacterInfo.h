#pragma once
// ICharacterInfo: where the character is, for enemies and launchers that aim at it. The level
// run registers the character under this interface in the service registry.
#include "engine/math/Vec3.h"

namespace Corvane::Gameplay::Entities {

class ICharacterInfo {
 public:
  virtual ~ICharacterInfo() = default;
  // World position of the character's node.
  virtual Engine::Vec3 CurrentPosition() const = 0;
};

}  // namespace Corvane::Gameplay::Entities
