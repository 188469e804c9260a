/*
 * Registers the motion base, without fields, for derived types to name.
 */
#include "game/gameplay/enemies/motion/EnemyMotionControllerBase.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(EnemyMotionControllerBase) {}

}  // namespace Corvane::Gameplay::Enemies
