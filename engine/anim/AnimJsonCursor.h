#pragma once
// AnimJsonCursor: a position inside a JSON document that knows its JSON pointer path, so that
// every content error of an animation file says where it is and what was expected:
//   "UI/SettingPopup: /states/1/transitions/0/duration: expected a number, found a string"
// Used by the clip and controller readers of this module.
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Engine {

class AnimJsonCursor {
 public:
  AnimJsonCursor(const nlohmann::json& value, std::string_view source, std::string path = {});

  const nlohmann::json& Value() const { return *value_; }
  // The JSON pointer of this value ("" for the document root).
  const std::string& Path() const { return path_; }
  std::string_view Source() const { return source_; }

  // Throws ArgumentError("<source>: <path>: <message>"); the root is written as "/".
  [[noreturn]] void Fail(std::string_view message) const;

  // Type checks, failing with "expected <what>, found <kind>".
  const AnimJsonCursor& RequireObject() const;
  const AnimJsonCursor& RequireArray() const;
  // Fails on any key not listed, naming the key's own path.
  void AllowKeys(std::initializer_list<std::string_view> keys) const;

  bool Has(std::string_view key) const;
  // A member that must be present (fails on the object's path when it is missing).
  AnimJsonCursor operator[](std::string_view key) const;
  AnimJsonCursor At(std::size_t index) const;
  std::size_t Size() const;  // elements of an array or members of an object

  float Number() const;  // finite
  int Integer() const;   // a whole number in int range
  bool Boolean() const;
  std::string String() const;
  std::string NonEmptyString() const;

  // Optional members with a fallback.
  float NumberOr(std::string_view key, float fallback) const;
  bool BooleanOr(std::string_view key, bool fallback) const;
  std::string StringOr(std::string_view key, std::string fallback) const;

  static const char* KindName(const nlohmann::json& value);

 private:
  AnimJsonCursor(const nlohmann::json* value, std::string_view source, std::string path);
  [[noreturn]] void FailExpected(std::string_view what) const;

  const nlohmann::json* value_;
  std::string_view source_;
  std::string path_;
};

}  // namespace Engine
