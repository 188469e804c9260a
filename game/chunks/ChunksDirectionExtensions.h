#pragma once
// ChunksDirectionExtensions: reading and writing the one coordinate a stream direction stands
// for. Forward/Backward is z, Upward/Downward is y, Rightward/Leftward is x; the sign of the
// direction is never applied.
#include "engine/math/Vec3.h"
#include "game/chunks/ChunksDirection.h"

namespace Corvane::ChunksSystem {

class ChunksDirectionExtensions {
 public:
  // The position's component on the direction's axis.
  // Engine::ArgumentOutOfRangeError ("grade") for a value outside the enumeration.
  static float GetPosition(ChunksDirection grade, const Engine::Vec3& position);
  // `value` on the direction's axis and 0 on the other two: Backward with 5 is (0, 0, 5).
  // Engine::ArgumentOutOfRangeError ("grade") for a value outside the enumeration.
  static Engine::Vec3 SetPosition(ChunksDirection grade, float value);
  // Whether `direction` is one of the six named directions.
  static bool IsDefined(ChunksDirection direction);
};

}  // namespace Corvane::ChunksSystem
