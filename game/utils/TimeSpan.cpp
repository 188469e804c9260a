/*
 * Formats a span with one leading minus at most: minutes -1 and seconds -29 give "-01:29".
 */
#include "game/utils/TimeSpan.h"

#include <cstdio>
#include <cstdlib>

namespace Corvane::Utils {

std::string TimeSpan::ToString() const {
  char buf[32];
  bool negative = minutes < 0 || seconds < 0;
  std::snprintf(buf, sizeof buf, "%s%02d:%02d", negative ? "-" : "", std::abs(minutes), std::abs(seconds));
  return buf;
}

}  // namespace Corvane::Utils
