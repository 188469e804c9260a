#pragma once
// IServiceLocator: the registry through which parts of the level find each other without
// references set in content: the level run registers the play area as IActiveGameZone and the
// character as ICharacterInfo, and enemy-side components look them up.
//
// A service is keyed by the type argument of the call, not by the object's own class: the
// character is added and found as ICharacterInfo. At most one object per key.
//
//   registry->AddService<ICharacterInfo>(character);
//   ICharacterInfo* info = registry->GetService<ICharacterInfo>();
//   registry->RemoveService<ICharacterInfo>();
//
// When the registered object is a scene node or component, the registry holds it weakly: once
// it is destroyed, GetService answers nullptr (the registration itself stays until removed).
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Corvane::Core {

// One registration, as the registry keeps it.
struct ServiceEntry {
  void* object = nullptr;               // the T* registered, as void*
  Engine::Ref<Engine::Object> tracked;  // the same object when it is an engine object
  bool isTracked = false;
};

class IServiceLocator {
 public:
  virtual ~IServiceLocator() = default;

  // The object registered under T. Throws Engine::KeyNotFoundError when there is none.
  template <class T>
  T* GetService() {
    return static_cast<T*>(GetServiceByType(typeid(T)));
  }
  // Registers `obj` under T. Throws Engine::ArgumentError when T already has one (which stays).
  template <class T>
  void AddService(T* obj) {
    ServiceEntry entry;
    entry.object = const_cast<void*>(static_cast<const void*>(obj));
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
      entry.tracked = static_cast<Engine::Object*>(obj);
      entry.isTracked = obj != nullptr;
    } else if constexpr (std::is_polymorphic_v<T>) {
      // Interfaces of components: cross-cast to find the engine object behind them.
      if (auto* object = dynamic_cast<Engine::Object*>(obj)) {
        entry.tracked = object;
        entry.isTracked = true;
      }
    }
    AddServiceByType(typeid(T), entry);
  }
  // Removes the registration under T. Throws Engine::KeyNotFoundError when there is none.
  template <class T>
  void RemoveService() {
    RemoveServiceByType(typeid(T));
  }

  // The type-erased operations behind the templates.
  virtual void* GetServiceByType(std::type_index type) = 0;
  virtual void AddServiceByType(std::type_index type, const ServiceEntry& entry) = 0;
  virtual void RemoveServiceByType(std::type_index type) = 0;
};

}  // namespace Corvane::Core
