#pragma once
// ShotPatternInfo: the values shared by the three shot-pattern skills' records. Per level, how
// many bolts (the double shot) or pairs of bolts (the sideways and diagonal shots) the skill adds
// to every shot; the angle of its bolts from the aim (0 for the double shot, whose bolts fly
// beside the hand's own); and the spacing between two parallel bolts of the skill.
//
// How the bolts are laid out (ShotPatternInfo::AddBolts):
//   angle 0      bolt k (1, 2, 3, ...) flies parallel to the aim, spacing * ceil(k / 2) to the
//                outer side for odd k, to the inner side for even k
//   angle a > 0  pair k (0, 1, 2, ...) flies at +a and -a, leaving spacing * k ahead of the muzzle
#include <string>

#include "engine/assets/Reflection.h"
#include "game/gameplay/skills/BaseSkillInfo.h"
#include "game/gameplay/skills/ExtraBolt.h"

namespace Corvane::Gameplay::Skills {

class ShotPatternInfo : public BaseSkillInfo {
  ENGINE_REFLECTED(ShotPatternInfo);

 public:
  static constexpr int MAX_LEVEL = 3;

  // The count for a level from 1 to 3 (0 outside, negative counts as 0).
  int CountOnLevel(int level) const;
  float Angle() const { return angle_; }
  float Spacing() const { return spacing_; }
  void SetCounts(int level1, int level2, int level3) {
    countOnLevel1_ = level1;
    countOnLevel2_ = level2;
    countOnLevel3_ = level3;
  }
  void SetAngle(float angle) { angle_ = angle; }
  void SetSpacing(float spacing) { spacing_ = spacing; }

  // Appends the bolts of the skill at `level` to `bolts`.
  void AddBolts(int level, ExtraBoltList& bolts) const;

 protected:
  explicit ShotPatternInfo(float angle) : angle_(angle) {}

 private:
  int countOnLevel1_ = 1;
  int countOnLevel2_ = 2;
  int countOnLevel3_ = 3;
  float angle_ = 0.0f;
  float spacing_ = 0.45f;
};

}  // namespace Corvane::Gameplay::Skills
