/*
 * Tests a number against two bounds, each inclusive or exclusive, and words those bounds for error
 * messages.
 */
#include "engine/assets/NumberRange.h"

#include <cmath>

#include "engine/core/Format.h"

namespace Engine {

bool NumberRange::Contains(double value) const {
  if (std::isnan(value)) return false;
  bool aboveMin = minIncluded_ ? value >= min_ : value > min_;
  bool belowMax = maxIncluded_ ? value <= max_ : value < max_;
  return aboveMin && belowMax;
}

std::string NumberRange::Describe() const {
  auto number = [](double v) { return FormatNumber(v, 0, 6); };
  // An infinite bound counts as no bound and stays out of the text: Positive() gives "more than
  // 0".
  bool hasMin = std::isfinite(min_), hasMax = std::isfinite(max_);
  std::string low = minIncluded_ ? number(min_) + " or more" : "more than " + number(min_);
  std::string high = maxIncluded_ ? number(max_) + " or less" : "less than " + number(max_);
  if (hasMin && hasMax) {
    // Between(1, 64) gives "from 1 to 64"; AboveUpTo(0, 1) falls through to "more than 0 and 1 or
    // less".
    if (minIncluded_ && maxIncluded_) return "from " + number(min_) + " to " + number(max_);
    return low + " and " + high;
  }
  if (hasMin) return low;
  if (hasMax) return high;
  return "finite";
}

}  // namespace Engine
