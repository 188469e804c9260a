#pragma once
// EventParameters: the parameters of one analytics event, names to values (32-bit ints or
// strings) in the order they were added. A name added twice within one event is a programming
// error (Engine::ArgumentError), never a silent overwrite.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace Corvane::AnalyticsSystems {

class EventParameters {
 public:
  using Value = std::variant<int, std::string>;
  using Entry = std::pair<std::string, Value>;

  void Add(std::string name, Value value);
  void Clear() { entries_.clear(); }

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  // The value under `name`, or nullptr.
  const Value* Find(std::string_view name) const;

  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // A JSON object of the parameters, in their order: what the back ends hand to their SDKs.
  nlohmann::ordered_json ToJson() const;

  bool operator==(const EventParameters&) const = default;

 private:
  std::vector<Entry> entries_;  // a handful per event: a list beats a map here
};

}  // namespace Corvane::AnalyticsSystems
