/*
 * Feeds the back end's events into the input state, using the world's frame count to skip repeated
 * calls.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Errors.h"

namespace Engine {

InputSystem::InputSystem(World& world, std::unique_ptr<IInputBackend> backend)
    : world_(world), backend_(std::move(backend)) {
  if (!backend_) throw ArgumentError("An input system needs a back end");
}

InputSystem* InputSystem::Of(const World* world) {
  return world != nullptr ? world->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::Update() {
  uint64_t frame = world_.GetTime().frameCount;
  if (frame == updatedFrame_) return;
  updatedFrame_ = frame;
  // Poll may append, as ScriptedInput's does, so leftovers would be applied again.
  events_.clear();
  backend_->Poll(events_);
  state_.BeginFrame(events_);
}

}  // namespace Engine
