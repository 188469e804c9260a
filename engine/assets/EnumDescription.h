#pragma once
// EnumDescription: the names of an enum's values, registered once per enum with
// ENGINE_REFLECT_ENUM. Content writes enum values by name; a number is accepted when it is one
// of the named values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/Json.h"

namespace Engine {

class ReadContext;

class EnumDescription {
 public:
  EnumDescription(std::string name, std::type_index type, std::vector<std::pair<int64_t, std::string>> values);

  const std::string& Name() const { return name_; }
  std::type_index CppType() const { return type_; }
  // In registration order.
  const std::vector<std::pair<int64_t, std::string>>& Values() const { return values_; }
  std::vector<std::string> Names() const;
  // The name of a value, or nullptr when it has none.
  const std::string* NameOf(int64_t value) const;
  std::optional<int64_t> ValueOf(std::string_view name) const;

  int64_t Read(const Json& json, ReadContext& context) const;
  // The value's name; a value without a name goes out as its number.
  Json Write(int64_t value) const;

 private:
  std::string name_;
  std::type_index type_;
  std::vector<std::pair<int64_t, std::string>> values_;
};

}  // namespace Engine
