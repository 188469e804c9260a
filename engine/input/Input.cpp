/*
 * Answers the current world's input state, or a shared default one when no input system is found.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Engine {

const InputState& Input::State() {
  static const InputState untouched;
  InputSystem* system = InputSystem::Of(World::Current());
  return system != nullptr ? system->State() : untouched;
}

}  // namespace Engine
