#pragma once
// A short span of time in whole minutes and seconds, what a countdown display shows ("01:29").
#include <string>

namespace Corvane::Utils {

struct TimeSpan {
  int minutes = 0;
  int seconds = 0;

  constexpr TimeSpan() = default;
  constexpr TimeSpan(int minutes_, int seconds_) : minutes(minutes_), seconds(seconds_) {}
  // 89 -> 01:29.
  static constexpr TimeSpan FromSeconds(int totalSeconds) { return {totalSeconds / 60, totalSeconds % 60}; }

  constexpr int TotalSeconds() const { return minutes * 60 + seconds; }
  // "mm:ss", at least two digits each.
  std::string ToString() const;
  constexpr bool operator==(const TimeSpan&) const = default;
};

}  // namespace Corvane::Utils
