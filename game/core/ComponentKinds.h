#pragma once
// The game's own component kinds (see Engine::ComponentKind): the classes that trigger callbacks
// and hits look up on other nodes every physics step, found by a flag test.
#include <cstdint>

#include "engine/core/Component.h"

namespace Corvane::Kinds {

constexpr Engine::ComponentKind GameKind(int n) {
  return static_cast<Engine::ComponentKind>(static_cast<uint32_t>(Engine::ComponentKind::FirstGameKind) << n);
}

inline constexpr Engine::ComponentKind Entity = GameKind(0);
inline constexpr Engine::ComponentKind Enemy = GameKind(1);
inline constexpr Engine::ComponentKind Character = GameKind(2);

}  // namespace Corvane::Kinds
