/*
 * Maps a type key to one registered object and turns misuse into exceptions: adding refuses a
 * taken key, getting and removing refuse an unknown one. A lookup also checks whether a tracked
 * object still exists before it hands out the stored pointer. ReadableTypeName only serves the
 * messages.
 */
#include "game/core/ServiceLocator.h"

#include "engine/core/Errors.h"

namespace Corvane::Core {

// No fields: the registry is filled at run time by the level run.
ENGINE_REFLECT(ServiceLocator) {}

// Narrows the singleton's own pointer to the interface, hiding the base version of the same name.
IServiceLocator* ServiceLocator::Instance() { return Utils::Singleton<ServiceLocator>::Instance(); }

std::string ServiceLocator::ReadableTypeName(std::type_index type) {
  std::string full = Engine::DemangleTypeName(type.name());
  // Cut at the last "::" outside template arguments, so "std::vector<Corvane::X>" reads
  // "vector<Corvane::X>".
  int depth = 0;
  size_t cut = 0;
  // Written as i + 1 < size so that full[i + 1] stays in range and an empty name skips the loop.
  for (size_t i = 0; i + 1 < full.size(); ++i) {
    char c = full[i];
    if (c == '<' || c == '(') {
      ++depth;
    } else if (c == '>' || c == ')') {
      --depth;
    } else if (depth == 0 && c == ':' && full[i + 1] == ':') {
      // For "Corvane::Core::IMeta" the cut moves to 9 and then to 15, leaving "IMeta". A name
      // without namespaces keeps 0 and stays whole.
      cut = i + 2;
      ++i;
    }
  }
  return full.substr(cut);
}

void* ServiceLocator::GetServiceByType(std::type_index type) {
  auto it = services_.find(type);
  if (it == services_.end()) {
    throw Engine::KeyNotFoundError("The requested service <color=magenta>\"" + ReadableTypeName(type) +
                                   "\"</color> is not registered");
  }
  const ServiceEntry& entry = it->second;
  // An untracked entry has no such check, so its owner must remove it before deleting the object.
  if (entry.isTracked && !entry.tracked) return nullptr;  // destroyed while registered
  return entry.object;
}

void ServiceLocator::AddServiceByType(std::type_index type, const ServiceEntry& entry) {
  if (services_.contains(type)) {
    throw Engine::ArgumentError("The passed service <color=magenta>\"" + ReadableTypeName(type) +
                                "\"</color> is registered");
  }
  services_.emplace(type, entry);
}

void ServiceLocator::RemoveServiceByType(std::type_index type) {
  if (services_.erase(type) == 0) throw Engine::KeyNotFoundError("The passed service is not registered");
}

}  // namespace Corvane::Core
