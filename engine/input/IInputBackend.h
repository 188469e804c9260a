#pragma once
// Where input comes from. The scripted back end (tests, the bot) queues events by hand; the
// window back end forwards SDL's touch, mouse, keyboard and focus events. Either way the input
// system derives phases and edges from the events the same way, so scripted input behaves like
// a device.
#include <vector>

#include "engine/input/InputEvent.h"

namespace Engine {

class IInputBackend {
 public:
  virtual ~IInputBackend() = default;
  // Appends the events that arrived since the last call, oldest first. Called once per frame,
  // at the start of the frame.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace Engine
