#pragma once
// A component on an animator's node that wants every animation event of that animator by name,
// without registering handlers one by one.
#include <string_view>

namespace Engine {

class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view eventName) = 0;
};

}  // namespace Engine
