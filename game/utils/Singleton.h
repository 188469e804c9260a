#pragma once
// Singleton<T>: base of scene components of which one instance is live at a time (the service
// registry, the screen controller, the bullets manager), reached through T::Instance(). T is
// the derived class itself:
//
//   class BulletsManager : public Corvane::Utils::Singleton<BulletsManager> { ... };
//
// An instance registers itself when created and unregisters when destroyed. A second live
// instance is not prevented: its creation logs an error and it replaces the first. Destroying
// any instance leaves none registered, even if it was not the registered one. Derived classes
// that override OnCreate call Singleton<T>::OnCreate first.
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Corvane::Utils {

template <class T>
class Singleton : public Engine::Component {
 public:
  // The registered instance, or nullptr.
  static T* Instance() { return instance_.Get(); }

 protected:
  void OnCreate() override { SetInstance(static_cast<T*>(this)); }
  void OnDestroy() override { SetInstance(nullptr); }

 private:
  static void SetInstance(T* value) {
    if (instance_ && value != nullptr) {
      Engine::Log::Error(Engine::Format("There is another instance of {0} object in the scene.",
                                        Engine::DemangleTypeName(typeid(T).name())));
    }
    instance_ = value;
  }

  static inline Engine::Ref<T> instance_;
};

}  // namespace Corvane::Utils
