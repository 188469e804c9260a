/*
 * Draws numbers from one 64-bit state that NextU32 advances; the integer and floating-point
 * methods all build on it. A draw on a shared instance therefore shifts the results of later
 * callers. Next may take several draws and NextDouble takes two, while an empty range takes none.
 */
#include "engine/core/Random.h"

#include <unistd.h>

#include <chrono>

#include "engine/core/Errors.h"

namespace Engine {

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  // The increment must be odd for the state to run through its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0x9E3779B97F4A7C15ULL;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the left shift at 0 when rot is 0; shifting by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Next(int max) {
  if (max < 0) throw ArgumentOutOfRangeError("maxValue", "'maxValue' must be greater than zero.");
  return Next(0, max);
}

int Random::Next(int min, int max) {
  if (min > max) throw ArgumentOutOfRangeError("minValue", "'minValue' cannot be greater than maxValue.");
  if (min == max) return min;
  // Widened first, since max - min can overflow an int.
  uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Unbiased: reject the low values that would make some results more likely.
  uint32_t threshold = (0u - range) % range;
  // For range 6 the threshold is 2^32 mod 6 = 4: draws 0 to 3 are rejected, leaving a multiple of
  // 6 values.
  for (;;) {
    uint32_t r = NextU32();
    if (r >= threshold) return static_cast<int>(static_cast<int64_t>(min) + r % range);
  }
}

float Random::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

double Random::NextDouble() {
  uint64_t high = NextU32() >> 5;  // 27 bits
  uint64_t low = NextU32() >> 6;   // 26 bits
  return static_cast<double>((high << 26) | low) / 9007199254740992.0;  // / 2^53
}

Random& Random::Global() {
  static Random global(TimeSeed());
  return global;
}

uint64_t Random::TimeSeed() {
  auto now = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  return now ^ (static_cast<uint64_t>(getpid()) << 32);
}

}  // namespace Engine
