#pragma once
// A nesting limit for JSON that comes from outside the program: content files, settings files,
// records and queues on disk. The JSON parser keeps its own stack, but whatever walks a parsed
// tree afterwards (printing it, reading a template's children) recurses, so a document nested
// thousands deep would overflow the stack. Such input is damage: the guard refuses it while it
// is being parsed, before any tree is built.
//
//   Json doc = Json::parse(text, JsonNesting::Guard<Json>(), true, true);  // throws JsonNestingError
//   if (JsonNesting::Exceeds(doc)) ...  // a tree that came some other way, measured without recursion
//
// Header only and a template over the JSON type, so any module can use it whatever JSON type it
// parses with (nlohmann::json, nlohmann::ordered_json).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"

namespace Engine {

class JsonNestingError : public Error {
 public:
  explicit JsonNestingError(int limit)
      : Error("the JSON nests deeper than " + std::to_string(limit) + " levels"), limit_(limit) {}
  int Limit() const { return limit_; }

 private:
  int limit_;
};

namespace JsonNesting {

// Objects and lists inside one another, the outermost counting as 1. The game's own content
// nests less than 20 deep.
inline constexpr int LIMIT = 64;

// A parser callback for J::parse that throws JsonNestingError when an object or a list opens
// deeper than `limit`.
template <class J>
typename J::parser_callback_t Guard(int limit = LIMIT) {
  return [limit](int depth, typename J::parse_event_t event, J&) {
    // `depth` counts the objects and lists already open around the one that starts.
    if ((event == J::parse_event_t::object_start || event == J::parse_event_t::array_start) && depth >= limit)
      throw JsonNestingError(limit);
    return true;
  };
}

// How deeply objects and lists nest in `value` (0 for a number or a string).
template <class J>
int DepthOf(const J& value) {
  int deepest = 0;
  std::vector<std::pair<const J*, int>> open{{&value, 0}};
  while (!open.empty()) {
    auto [node, depth] = open.back();
    open.pop_back();
    if (!node->is_structured()) continue;
    ++depth;
    if (depth > deepest) deepest = depth;
    for (const auto& child : *node) open.emplace_back(&child, depth);
  }
  return deepest;
}

template <class J>
bool Exceeds(const J& value, int limit = LIMIT) {
  return DepthOf(value) > limit;
}

}  // namespace JsonNesting

}  // namespace Engine
