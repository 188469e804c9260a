#pragma once
// BaseSkill: a skill the character has taken during a level. It starts at level 1 and rises by
// one each time the player picks the same type again, up to MaxLevel; the skill offer stops
// offering it there. Skills read their values from their info record on every query, so a
// level-up shows at once in whatever reads them (the StatsMultiplier first of all).
#include <memory>
#include <span>
#include <vector>

#include "game/gameplay/skills/SkillType.h"

namespace Corvane::Gameplay::Skills {

class BaseSkill {
 public:
  virtual ~BaseSkill() = default;
  BaseSkill(const BaseSkill&) = delete;
  BaseSkill& operator=(const BaseSkill&) = delete;

  int Level() const { return level_; }
  virtual SkillType Type() const = 0;
  virtual int MaxLevel() const = 0;
  bool IsMaxLevel() const { return MaxLevel() == Level(); }

  // One level more. The maximum is not checked here: the offer never shows a skill at its
  // maximum, so a pick never takes one past it.
  void LevelUp() { ++level_; }

 protected:
  BaseSkill() = default;

  // The value for the current level from a per-level list (level 1 reads the first element).
  // Throws Engine::IndexOutOfRangeError when the list has no value for the level.
  float GetValueByLevel(std::span<const float> arrayValueByLevel) const;

 private:
  int level_ = 1;
};

// The skills a character has taken, in the order it took them.
using AppliedSkillList = std::vector<std::shared_ptr<BaseSkill>>;

}  // namespace Corvane::Gameplay::Skills
