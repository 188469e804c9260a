/*
 * Holds one function-local generator, so callers continue a single random sequence.
 */
#include "game/utils/ListExtensions.h"

namespace Corvane::Utils {

Engine::Random& ListExtensions::Rng() {
  static Engine::Random rng(Engine::Random::TimeSeed());
  return rng;
}

}  // namespace Corvane::Utils
