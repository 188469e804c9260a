#pragma once
// IStatMultiplier: marks a skill that changes the character's numbers. The character hands every
// skill that carries it to its StatsMultiplier, which files it under the one kind of multiplier
// it implements. The kinds derive from it virtually, so one object may implement several of
// them and still be a single IStatMultiplier.

namespace Corvane::Gameplay::Skills {

class IStatMultiplier {
 public:
  virtual ~IStatMultiplier() = default;

 protected:
  IStatMultiplier() = default;
  IStatMultiplier(const IStatMultiplier&) = default;
  IStatMultiplier& operator=(const IStatMultiplier&) = default;
};

}  // namespace Corvane::Gameplay::Skills
