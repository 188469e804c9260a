/*
 * Gives the skill types their text twice, once for reflection and once for SkillTypeName. The two
 * lists are separate, so a new or renamed type has to be changed in both.
 */
#include "game/gameplay/skills/SkillType.h"

#include "engine/assets/Reflection.h"

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT_ENUM(SkillType, {SkillType::IncreasedDamage, "IncreasedDamage"},
                    {SkillType::IncreasedBulletSpeed, "IncreasedBulletSpeed"}, {SkillType::Shield, "Shield"},
                    {SkillType::DoubleShot, "DoubleShot"}, {SkillType::HorizontalShot, "HorizontalShot"},
                    {SkillType::DiagonalShot, "DiagonalShot"}, {SkillType::Dummy, "Dummy"});

std::string SkillTypeName(SkillType type) {
  switch (type) {
    case SkillType::IncreasedDamage:
      return "IncreasedDamage";
    case SkillType::IncreasedBulletSpeed:
      return "IncreasedBulletSpeed";
    case SkillType::Shield:
      return "Shield";
    case SkillType::DoubleShot:
      return "DoubleShot";
    case SkillType::HorizontalShot:
      return "HorizontalShot";
    case SkillType::DiagonalShot:
      return "DiagonalShot";
    case SkillType::Dummy:
      return "Dummy";
  }
  // Placed after the switch rather than in a default case, so compilers can still warn about an
  // unhandled enumerator. Value 0 comes out as "0".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Corvane::Gameplay::Skills
