#pragma once
// The engine's pseudo-random generator (PCG32). One global instance serves the game, seeded
// from the command line, so a run with a given seed and input replays exactly; other instances
// can be made for helpers that want their own stream.
#include <cstdint>

namespace Engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL);

  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return seed_; }

  uint32_t NextU32();
  // 0 <= r < max; max must not be negative (0 gives 0).
  int Next(int max);
  // min <= r < max; min must not exceed max (equal gives min).
  int Next(int min, int max);
  // Same as Next(min, max): an integer in [min, max).
  int Range(int min, int max) { return Next(min, max); }
  // A float in [min, max] (both ends possible).
  float Range(float min, float max);
  // A float in [0, 1].
  float Value();
  // A double in [0, 1).
  double NextDouble();

  // The engine's shared generator.
  static Random& Global();
  // A seed drawn from the clock and the process, for runs not given one.
  static uint64_t TimeSeed();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
  uint64_t seed_ = 0;
};

}  // namespace Engine
