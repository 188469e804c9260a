#pragma once
// IDirection: which way something aims, as a world direction.
#include "engine/math/Vec3.h"

namespace Corvane::Gameplay::Shooting {

class IDirection {
 public:
  virtual ~IDirection() = default;
  virtual Engine::Vec3 Direction() const = 0;
};

}  // namespace Corvane::Gameplay::Shooting
