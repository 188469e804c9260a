#pragma once
// ExtraBolt: one bolt a shot-pattern skill adds to every shot of a hand, on top of the weapon's
// own pattern. It is described in the hand's frame: the turn of its flight from the hand's aim
// (degrees about up, positive towards the right) and where it leaves, measured from the muzzle
// across the aim (`outward`, positive away from the body: the right hand's right, the left
// hand's left) and along it (`ahead`).
//
// ExtraBoltList is a fixed-size list filled on the stack for each shot, so a shot allocates
// nothing; bolts past its capacity are dropped.
#include <array>
#include <cstddef>

namespace Corvane::Gameplay::Skills {

struct ExtraBolt {
  float angle = 0.0f;
  float outward = 0.0f;
  float ahead = 0.0f;
};

class ExtraBoltList {
 public:
  // Three pattern skills at their top level stay well inside this.
  static constexpr std::size_t CAPACITY = 24;

  void Add(const ExtraBolt& bolt) {
    if (count_ < CAPACITY) bolts_[count_++] = bolt;
  }
  std::size_t Size() const { return count_; }
  bool Empty() const { return count_ == 0; }
  const ExtraBolt& operator[](std::size_t i) const { return bolts_[i]; }
  const ExtraBolt* begin() const { return bolts_.data(); }
  const ExtraBolt* end() const { return bolts_.data() + count_; }

 private:
  std::array<ExtraBolt, CAPACITY> bolts_{};
  std::size_t count_ = 0;
};

}  // namespace Corvane::Gameplay::Skills
