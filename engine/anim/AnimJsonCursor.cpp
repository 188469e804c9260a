/*
 * Walks a parsed JSON document and turns its values into checked C++ values, throwing an
 * ArgumentError that names the source and the place on any mismatch. Stepping into a member or
 * element yields a new cursor whose path is one token longer, while the document itself is shared
 * by pointer and not copied. The typed readers check the kind first and then the value, and the
 * optional readers go through the same steps once the key is found. Every failure ends in one
 * function, which fixes the wording of the message.
 */
#include "engine/anim/AnimJsonCursor.h"

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"

namespace Engine {

namespace {

// JSON pointer escaping: "~" -> "~0", "/" -> "~1" (a clip named "Walk/Fast" stays readable).
std::string EscapePointerToken(std::string_view token) {
  // Working character by character keeps an inserted "~" from being escaped again: "a/b~c" becomes
  // "a~1b~0c".
  std::string out;
  out.reserve(token.size());
  for (char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Only the address of the value and a view of the source name are kept, so both must outlive this
// cursor and those made from it.
AnimJsonCursor::AnimJsonCursor(const nlohmann::json& value, std::string_view source, std::string path)
    : AnimJsonCursor(&value, source, std::move(path)) {}

AnimJsonCursor::AnimJsonCursor(const nlohmann::json* value, std::string_view source, std::string path)
    : value_(value), source_(source), path_(std::move(path)) {}

void AnimJsonCursor::Fail(std::string_view message) const {
  // AsContentError in AnimReflection.cpp takes this text apart again by the source prefix and the
  // next ": ", and turns "/" back into an empty path, so order and separators must stay in step
  // with it.
  std::string text(source_);
  text += ": ";
  text += path_.empty() ? "/" : path_;
  text += ": ";
  text += message;
  throw ArgumentError(text);
}

void AnimJsonCursor::FailExpected(std::string_view what) const {
  std::string message = "expected ";
  message += what;
  message += ", found ";
  message += KindName(*value_);
  Fail(message);
}

const char* AnimJsonCursor::KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    // Reached by the library's remaining kinds, binary and discarded values.
    default:
      return "an unsupported value";
  }
}

// Returns the cursor itself so that a check can be chained with a read.
const AnimJsonCursor& AnimJsonCursor::RequireObject() const {
  if (!value_->is_object()) FailExpected("an object");
  return *this;
}

const AnimJsonCursor& AnimJsonCursor::RequireArray() const {
  if (!value_->is_array()) FailExpected("an array");
  return *this;
}

void AnimJsonCursor::AllowKeys(std::initializer_list<std::string_view> keys) const {
  RequireObject();
  for (const auto& [key, member] : value_->items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || k == key;
    if (known) continue;
    // The list of allowed keys is built only once an unknown key has turned up; the first one
    // found ends the check.
    std::string expected;
    for (std::string_view k : keys) {
      if (!expected.empty()) expected += ", ";
      expected += k;
    }
    // The error points at the unknown member and not at its object: "foo" inside /states/1 is
    // reported at /states/1/foo.
    AnimJsonCursor(&member, source_, path_ + "/" + EscapePointerToken(key))
        .Fail("unknown key '" + key + "' (expected one of: " + expected + ")");
  }
}

// A value that is not an object gives false here instead of an error, and a member that is present
// but null counts as there.
bool AnimJsonCursor::Has(std::string_view key) const {
  return value_->is_object() && value_->find(key) != value_->end();
}

AnimJsonCursor AnimJsonCursor::operator[](std::string_view key) const {
  RequireObject();
  auto it = value_->find(key);
  if (it == value_->end()) Fail("missing key '" + std::string(key) + "'");
  return AnimJsonCursor(&*it, source_, path_ + "/" + EscapePointerToken(key));
}

AnimJsonCursor AnimJsonCursor::At(std::size_t index) const {
  RequireArray();
  // The message gives the size needed: index 2 in an array of two asks for at least 3 elements.
  if (index >= value_->size()) Fail("expected at least " + std::to_string(index + 1) + " elements");
  return AnimJsonCursor(&(*value_)[index], source_, path_ + "/" + std::to_string(index));
}

std::size_t AnimJsonCursor::Size() const {
  // The library's own size() answers 0 for null and 1 for a plain value, so those kinds are turned
  // away first.
  if (!value_->is_array() && !value_->is_object()) FailExpected("an array or an object");
  return value_->size();
}

float AnimJsonCursor::Number() const {
  if (!value_->is_number()) FailExpected("a number");
  double v = value_->get<double>();
  // The range is checked while the value is still a double: 1e39 is finite there but does not fit
  // a float.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) Fail("expected a finite number");
  return static_cast<float>(v);
}

int AnimJsonCursor::Integer() const {
  if (!value_->is_number()) FailExpected("a whole number");
  double v = value_->get<double>();
  // Goes by value and not by spelling, so 3.0 passes and 2.5 fails. The range test must precede
  // the cast, which is undefined for values outside int.
  if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    Fail("expected a whole number, found " + value_->dump());
  }
  return static_cast<int>(v);
}

bool AnimJsonCursor::Boolean() const {
  if (!value_->is_boolean()) FailExpected("a boolean");
  return value_->get<bool>();
}

std::string AnimJsonCursor::String() const {
  if (!value_->is_string()) FailExpected("a string");
  return value_->get<std::string>();
}

std::string AnimJsonCursor::NonEmptyString() const {
  std::string s = String();
  if (s.empty()) Fail("expected a non-empty string");
  return s;
}

// The fallback stands in only for an absent key; a null or wrongly typed member still fails in
// Number().
float AnimJsonCursor::NumberOr(std::string_view key, float fallback) const {
  return Has(key) ? (*this)[key].Number() : fallback;
}

bool AnimJsonCursor::BooleanOr(std::string_view key, bool fallback) const {
  return Has(key) ? (*this)[key].Boolean() : fallback;
}

std::string AnimJsonCursor::StringOr(std::string_view key, std::string fallback) const {
  return Has(key) ? (*this)[key].String() : std::move(fallback);
}

}  // namespace Engine
