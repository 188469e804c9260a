/*
 * Measures bracket nesting in one pass with a counter instead of recursion, so the measuring
 * itself cannot overflow the stack.
 */
#include "engine/platform/JsonDepth.h"

namespace Engine {

bool JsonNestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        // With a limit of 2, "[[[" answers true at the third bracket, while "[[]]" peaks at 2 and
        // passes.
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        // Stray closing brackets stop at zero; a negative depth would undercount the openers that
        // follow.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace Engine
