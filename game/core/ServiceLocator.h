#pragma once
// ServiceLocator: the scene's service registry, a singleton component placed in the game
// scene. It is empty in the menu and holds the play area and the character while a level
// exists. Misuse (a missing or duplicate registration) throws; nothing catches it, so the step
// that made the mistake fails visibly.
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/Reflection.h"
#include "game/core/IServiceLocator.h"
#include "game/utils/Singleton.h"

namespace Corvane::Core {

class ServiceLocator : public Utils::Singleton<ServiceLocator>, public IServiceLocator {
  ENGINE_REFLECTED(ServiceLocator);

 public:
  // The live registry, or nullptr when the scene has none.
  static IServiceLocator* Instance();

  void* GetServiceByType(std::type_index type) override;
  void AddServiceByType(std::type_index type, const ServiceEntry& entry) override;
  void RemoveServiceByType(std::type_index type) override;

  int Count() const { return static_cast<int>(services_.size()); }

  // "IActiveGameZone" for Corvane::Gameplay::IActiveGameZone: the class name without its
  // namespaces, as the registry's messages show it.
  static std::string ReadableTypeName(std::type_index type);

 private:
  std::unordered_map<std::type_index, ServiceEntry> services_;
};

}  // namespace Corvane::Core
