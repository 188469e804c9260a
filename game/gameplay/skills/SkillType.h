#pragma once
// SkillType: the kinds of skill the player can be offered. The names double as the text of a
// skill button and as the labels of the skill config lists, and content writes them by name.
// Value 0 names no skill: it marks an empty offer entry.
#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace Corvane::Gameplay::Skills {

enum class SkillType : int32_t {
  IncreasedDamage = 1,
  IncreasedBulletSpeed = 2,
  Shield = 3,
  DoubleShot = 4,
  HorizontalShot = 5,
  DiagonalShot = 6,
  Dummy = std::numeric_limits<int32_t>::max(),
};

// Every skill type in enumeration order: the order in which the skill offer lists new skills.
inline constexpr std::array<SkillType, 7> ALL_SKILL_TYPES{
    SkillType::IncreasedDamage, SkillType::IncreasedBulletSpeed, SkillType::Shield, SkillType::DoubleShot,
    SkillType::HorizontalShot,  SkillType::DiagonalShot,         SkillType::Dummy,
};

// "IncreasedDamage", "Shield", ...; a value that names no member comes out as its decimal number.
std::string SkillTypeName(SkillType type);

}  // namespace Corvane::Gameplay::Skills
