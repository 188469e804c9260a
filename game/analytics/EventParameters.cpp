/*
 * Stores parameters as a flat list searched linearly, then converts it to JSON.
 */
#include "game/analytics/EventParameters.h"

#include "engine/core/Errors.h"

namespace Corvane::AnalyticsSystems {

void EventParameters::Add(std::string name, Value value) {
  // Checked before the append, so a rejected duplicate leaves the list unchanged.
  if (Find(name) != nullptr)
    throw Engine::ArgumentError("An item with the same key has already been added. Key: " + name);
  entries_.emplace_back(std::move(name), std::move(value));
}

// The pointer refers into the vector, so a later Add or Clear can invalidate it.
const EventParameters::Value* EventParameters::Find(std::string_view name) const {
  for (const auto& [key, value] : entries_)
    if (key == name) return &value;
  return nullptr;
}

nlohmann::ordered_json EventParameters::ToJson() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const Entry& entry : entries_)
    std::visit([&object, &entry](const auto& v) { object[entry.first] = v; }, entry.second);
  return object;
}

}  // namespace Corvane::AnalyticsSystems
