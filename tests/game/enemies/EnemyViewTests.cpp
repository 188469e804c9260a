#include <algorithm>

#include "EnemiesFixture.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Enemies::Enemy;
using Gameplay::Enemies::EnemyView;

class EnemyViewTest : public EnemiesTest {
 protected:
  static float Rim(Enemy* enemy) { return ModelRenderer(enemy)->GetFloat("_RimRange"); }
  static EnemyView* View(Enemy* enemy) { return enemy->Node()->GetComponent<EnemyView>(); }
};

TEST_F(EnemyViewTest, BounceSquashesAlongZStretchesAlongXThenRestores) {
  Enemy* enemy = MakeEnemy();
  const Engine::Vec3 base{1, 2, 3};
  FixedDamage hit(1);
  enemy->HitDamage(hit);
  float smallestX = base.x;
  float largestRim = 0.0f;
  for (int i = 0; i < 59; ++i) {  // within the half-second curve
    Frames(1);
    const Engine::Vec3 s = enemy->ModelRoot()->LocalScale();
    // b on x, 2 - b on z: the two factors always add up to 2.
    EXPECT_NEAR(s.x / base.x + s.z / base.z, 2.0f, 1e-4f) << "frame " << i;
    EXPECT_FLOAT_EQ(s.y, base.y);
    smallestX = std::min(smallestX, s.x);
    largestRim = std::max(largestRim, Rim(enemy));
  }
  EXPECT_NEAR(smallestX, 0.5f, 0.02f);  // the curve's squash at its middle key
  EXPECT_GT(largestRim, 0.9f);
  Frames(3);
  EXPECT_FALSE(View(enemy)->IsBouncing());
  EXPECT_EQ(enemy->ModelRoot()->LocalScale(), base);
  EXPECT_FLOAT_EQ(Rim(enemy), 0.0f);
}

TEST_F(EnemyViewTest, NewHitRestartsTheBounceWithoutDelay) {
  Enemy* enemy = MakeEnemy();
  FixedDamage hit(1);
  enemy->HitDamage(hit);
  Frames(30);  // the middle of the squash
  EXPECT_LT(enemy->ModelRoot()->LocalScale().x, 0.6f);
  enemy->HitDamage(hit);
  Frames(1);
  // The restarted bounce is back at the curve's start.
  EXPECT_GT(enemy->ModelRoot()->LocalScale().x, 0.95f);
}

TEST_F(EnemyViewTest, BounceWithDelayLeavesXAloneAndIgnoresHitsWithinTheDelay) {
  EnemyParts parts;
  parts.bounceWithDelay = true;
  parts.bounceDelay = 0.2f;
  Enemy* enemy = MakeEnemy(parts);
  FixedDamage hit(1);
  enemy->HitDamage(hit);  // the timer starts at 0: too early for a bounce
  EXPECT_FALSE(View(enemy)->IsBouncing());

  Frames(30);  // 0.25 s: the delay has passed
  enemy->HitDamage(hit);
  ASSERT_TRUE(View(enemy)->IsBouncing());
  EXPECT_FLOAT_EQ(View(enemy)->Timer(), 0.0f);
  Frames(12);  // 0.1 s into the bounce
  const float timerBefore = View(enemy)->Timer();
  const float zBefore = enemy->ModelRoot()->LocalScale().z;
  enemy->HitDamage(hit);  // within the delay: no restart, the timer keeps counting
  EXPECT_FLOAT_EQ(View(enemy)->Timer(), timerBefore);
  Frames(1);
  EXPECT_GT(enemy->ModelRoot()->LocalScale().z, zBefore);  // still deepening the same squash
  for (int i = 0; i < 40; ++i) {
    EXPECT_FLOAT_EQ(enemy->ModelRoot()->LocalScale().x, 1.0f);
    Frames(1);
  }
}

TEST_F(EnemyViewTest, NoBounceWithoutModelOrRenderer) {
  Enemy* enemy = MakeEnemy();
  View(enemy)->SetHitRenderer(nullptr);
  FixedDamage hit(1);
  enemy->HitDamage(hit);
  EXPECT_FALSE(View(enemy)->IsBouncing());
}

}  // namespace
}  // namespace Corvane::Testing
