#pragma once
// InputSystem: the world's input, brought up to date at the start of every frame from its back
// end. Game code reads it through the static Input facade; other engine systems (the UI's
// pointer routing) read it directly.
//
//   auto* input = world.AddSystem<Engine::InputSystem>(world, std::make_unique<MyBackend>());
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/IInputBackend.h"
#include "engine/input/InputState.h"

namespace Engine {

class InputSystem final : public WorldSystem {
 public:
  // ArgumentError when backend is null.
  InputSystem(World& world, std::unique_ptr<IInputBackend> backend);

  // The input system of `world`, or nullptr.
  static InputSystem* Of(const World* world);

  void OnFrameBegin() override { Update(); }
  // Polls the back end once per frame; later calls in the same frame do nothing. A system
  // that reads input in its own OnFrameBegin calls this first, so it does not matter in which
  // order the systems were added.
  void Update();

  const InputState& State() const { return state_; }
  IInputBackend& Backend() { return *backend_; }
  template <class B>
  B* BackendAs() {
    return dynamic_cast<B*>(backend_.get());
  }

  bool MouseAsTouch() const { return state_.MouseAsTouch(); }
  void SetMouseAsTouch(bool on) { state_.SetMouseAsTouch(on); }

 private:
  World& world_;
  std::unique_ptr<IInputBackend> backend_;
  InputState state_;
  std::vector<InputEvent> events_;
  uint64_t updatedFrame_ = 0;
};

}  // namespace Engine
