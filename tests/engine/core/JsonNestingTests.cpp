// The nesting limit for JSON read from outside: exactly the limit parses, one level more is
// refused while parsing, whichever JSON type is parsed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonNesting.h"

namespace {

using Engine::JsonNestingError;
namespace JsonNesting = Engine::JsonNesting;

// Lists(3) gives "[[[]]]": the innermost list is empty, yet it counts as a level.
std::string Lists(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
// Objects(2) gives {"a":{"a":1}}, which is two levels deep, since the number in the middle adds
// none.
std::string Objects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  for (int i = 0; i < depth; ++i) text += "}";
  return text;
}

TEST(JsonNesting, TheLimitParsesAndOneLevelMoreIsRefused) {
  struct Case {
    std::string text;
    bool refused;
  };
  const int limit = JsonNesting::LIMIT;
  const std::vector<Case> cases = {
      {Lists(limit), false},         {Lists(limit + 1), true},     {Objects(limit), false},
      {Objects(limit + 1), true},    {Lists(100000), true},        {"[1, [2, {\"a\": [3]}]]", false},
      {"\"just a string\"", false},
  };
  for (const Case& c : cases) {
    // The text is cut to 40 characters because one case is 200000 long.
    SCOPED_TRACE(c.text.substr(0, 40));
    if (c.refused) {
      EXPECT_THROW(nlohmann::json::parse(c.text, JsonNesting::Guard<nlohmann::json>()), JsonNestingError);
      // The last argument turns off the parser's own exceptions. The guard's error must come
      // through all the same, and not end up as a discarded value.
      EXPECT_THROW(nlohmann::ordered_json::parse(c.text, JsonNesting::Guard<nlohmann::ordered_json>(), false),
                   JsonNestingError);
    } else {
      nlohmann::json doc = nlohmann::json::parse(c.text, JsonNesting::Guard<nlohmann::json>());
      // Exceeds has to agree with the guard on what the limit lets through.
      EXPECT_FALSE(JsonNesting::Exceeds(doc));
    }
  }
  // A guard can be given its own limit: 5 levels against 4.
  EXPECT_THROW(nlohmann::json::parse(Lists(5), JsonNesting::Guard<nlohmann::json>(4)), JsonNestingError);
}

TEST(JsonNesting, DepthOfMeasuresATreeBuiltInCode) {
  nlohmann::json deep = 1;
  // Each pass wraps the tree in one more list. Moving it avoids a copy of the whole tree on every
  // pass.
  for (int i = 0; i < 20000; ++i) deep = nlohmann::json::array({std::move(deep)});
  EXPECT_EQ(JsonNesting::DepthOf(deep), 20000);
  EXPECT_TRUE(JsonNesting::Exceeds(deep));
  // The outer object is 1, the list 2, the object in it 3 and the empty list 4.
  EXPECT_EQ(JsonNesting::DepthOf(nlohmann::json::parse("{\"a\": [1, {\"b\": []}], \"c\": 2}")), 4);
  // A bare value has no nesting at all.
  EXPECT_EQ(JsonNesting::DepthOf(nlohmann::json(3)), 0);
}

}  // namespace
