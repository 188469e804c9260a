/*
 * Turns a shot-pattern skill's level into the extra bolts of one shot. AddBolts asks CountOnLevel
 * how many the level grants, then picks one of two layouts by whether the record's angle is zero.
 * The same code serves each record derived from ShotPatternInfo, which differ in the angle they
 * pass to its constructor.
 */
#include "game/gameplay/skills/ShotPatternInfo.h"

#include <algorithm>

namespace Corvane::Gameplay::Skills {

ENGINE_REFLECT(ShotPatternInfo) {
  type.Base<BaseSkillInfo>();
  type.Field("countOnLevel1", &ShotPatternInfo::countOnLevel1_);
  type.Field("countOnLevel2", &ShotPatternInfo::countOnLevel2_);
  type.Field("countOnLevel3", &ShotPatternInfo::countOnLevel3_);
  type.Field("angle", &ShotPatternInfo::angle_);
  type.Field("spacing", &ShotPatternInfo::spacing_);
}

int ShotPatternInfo::CountOnLevel(int level) const {
  int count = 0;
  if (level == 1) count = countOnLevel1_;
  if (level == 2) count = countOnLevel2_;
  if (level == 3) count = countOnLevel3_;
  // The counts are registered without a range, so a negative one is cut to 0 here for whoever
  // reads the count.
  return std::max(count, 0);
}

void ShotPatternInfo::AddBolts(int level, ExtraBoltList& bolts) const {
  const int count = CountOnLevel(level);
  // Angle 0 needs its own layout: in the paired one, +0 and -0 would put both bolts of a pair on
  // the same path.
  if (angle_ == 0.0f) {
    for (int k = 1; k <= count; ++k) {
      // Integer division gives k = 1, 2, 3 the steps 1, 1, 2, so a spacing of 0.45 places the
      // bolts at +0.45, -0.45 and +0.9.
      const float step = spacing_ * static_cast<float>((k + 1) / 2);
      bolts.Add({0.0f, k % 2 != 0 ? step : -step, 0.0f});
    }
    return;
  }
  // The count means pairs here, so 3 adds six bolts; at spacing 0.45 the pairs leave 0, 0.45 and
  // 0.9 ahead.
  for (int k = 0; k < count; ++k) {
    const float ahead = spacing_ * static_cast<float>(k);
    bolts.Add({angle_, 0.0f, ahead});
    bolts.Add({-angle_, 0.0f, ahead});
  }
}

}  // namespace Corvane::Gameplay::Skills
