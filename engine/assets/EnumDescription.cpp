/*
 * Maps enum values to content names and back by searching a list of pairs in registration order.
 * Read turns a name or number from JSON into a registered value and throws through the context
 * otherwise; Write goes the other way.
 */
#include "engine/assets/EnumDescription.h"

#include "engine/assets/ContentValues.h"
#include "engine/assets/ReadContext.h"

namespace Engine {

EnumDescription::EnumDescription(std::string name, std::type_index type, std::vector<std::pair<int64_t, std::string>> values)
    : name_(std::move(name)), type_(type), values_(std::move(values)) {}

std::vector<std::string> EnumDescription::Names() const {
  std::vector<std::string> names;
  names.reserve(values_.size());
  for (const auto& [value, name] : values_) names.push_back(name);
  return names;
}

// The pointer leads into values_, so it lives no longer than this description. If two names share
// a value, the first registered is given.
const std::string* EnumDescription::NameOf(int64_t value) const {
  for (const auto& [v, name] : values_)
    if (v == value) return &name;
  return nullptr;
}

// The match is exact, including case.
std::optional<int64_t> EnumDescription::ValueOf(std::string_view name) const {
  for (const auto& [value, n] : values_)
    if (n == name) return value;
  return std::nullopt;
}

int64_t EnumDescription::Read(const Json& json, ReadContext& context) const {
  // A lambda, so the list is only built when a message needs it.
  auto expectedNames = [&] {
    std::string list;
    for (const auto& [value, name] : values_) list += (list.empty() ? "" : ", ") + name;
    return list;
  };
  if (json.is_string()) {
    const auto& name = json.get_ref<const std::string&>();
    if (auto value = ValueOf(name)) return *value;
    context.Fail("unknown " + name_ + " '" + name + "' (expected one of " + expectedNames() + ")" );
  }
  // Floats are not taken, so 1.0 fails even where 1 is a named value.
  if (json.is_number_integer() || json.is_number_unsigned()) {
    int64_t value = json.get<int64_t>();
    if (NameOf(value) != nullptr) return value;
    context.Fail("no " + name_ + " has the value " + json.dump() + " (expected one of " + expectedNames() + ")");
  }
  context.FailExpected("the name of " + ContentValues::Article(name_), json);
}

Json EnumDescription::Write(int64_t value) const {
  if (const std::string* name = NameOf(value)) return *name;
  return value;
}

}  // namespace Engine
