/*
 * Registers the item name once for the concrete skill records.
 */
#include "game/gameplay/skills/BaseSkillInfo.h"

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT(BaseSkillInfo) { type.Field("itemName", &BaseSkillInfo::itemName); }

}  // namespace Corvane::Gameplay::Skills
