// Launchers' pools made ahead: sized from the cadence and the bolts' flight, filled before the
// first shot (at once, or a few bolts a frame), and still growing when they run dry.
#include <vector>

#include "CombatFixture.h"
#include "game/gameplay/shooting/launchers/BurstLauncher.h"
#include "game/gameplay/shooting/launchers/RoundBurstLauncher.h"

namespace Corvane::Testing {
namespace {

using namespace Gameplay::Components::Launchers;
using Abstract::BaseLauncher;
using Gameplay::Shooting::Bullets::Bullet;
using Gameplay::Shooting::Bullets::BulletsManager;

TEST(BoltsInFlight, CountsTheShotsOfOneFlightPlusOne) {
  struct Case {
    BaseLauncher::Cadence cadence;
    int perShot;
    float speed, reach;
    int expected;
  } const cases[] = {
      // A 2-shot burst every 0.6 + 2.4 s, 6.3 s of flight: 3 bursts, 6 shots, +1, 8 barrels.
      {{0.6f, 2, 2.4f}, 8, 4.5f, 28.4f, 56},
      // A flight shorter than the interval: the shot in flight and the margin.
      {{1.0f, 1, 0.0f}, 1, 10.0f, 5.0f, 2},
      // No recharge: one shot per interval, 2 s / 0.25 s + 1 shots, +1.
      {{0.25f, 3, 0.0f}, 2, 10.0f, 20.0f, 20},
      // A shot every frame with no recharge is capped.
      {{0.0f, 1, 0.0f}, 4, 1.0f, 30.0f, BaseLauncher::MAX_BOLTS_AHEAD},
      // Nothing flies: no bolts ahead.
      {{0.5f, 1, 1.0f}, 0, 10.0f, 30.0f, 0},
      {{0.5f, 1, 1.0f}, 1, 0.0f, 30.0f, 0},
      {{0.5f, 0, 1.0f}, 1, 10.0f, 30.0f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BaseLauncher::BoltsInFlight(c.cadence, c.perShot, c.speed, c.reach), c.expected)
        << "interval " << c.cadence.interval << " shots " << c.cadence.shots << " per shot " << c.perShot;
}

class PoolFillTest : public CombatTest {
 protected:
  template <class L>
  L* MakeLauncher(const char* name) {
    auto* launcher = world.CreateNode(name)->AddComponent<L>();
    launcher->Setup(3, Engine::Vec3::Forward());
    launcher->SetBulletParameters(bulletView, 10.0f, 2.0f);
    return launcher;
  }
  int ActiveChildren() const {
    int n = 0;
    for (Engine::SceneNode* child : root->Children()) n += child->ActiveSelf() ? 1 : 0;
    return n;
  }
  // One shot a second, 3 s of flight (the default reach over a speed of 10): 4 + 1 shots.
  static constexpr BaseLauncher::Cadence CADENCE{1.0f, 1, 0.0f};
};

TEST_F(PoolFillTest, APoolFilledAtOnceIsFullBeforeItsFirstShotsWhichMakeNoBolt) {
  auto* launcher = MakeLauncher<RoundBurstLauncher>("Ring");
  launcher->SetRing(4, 0.0f);
  launcher->PrepareFor(CADENCE, 1, true);
  const int expected = BaseLauncher::BoltsInFlight(CADENCE, 5, 10.0f, manager->BoltReach());
  ASSERT_GT(expected, 0);
  EXPECT_EQ(launcher->InactiveBulletCount(), expected);
  EXPECT_EQ(launcher->ActiveBulletCount(), 0);
  EXPECT_EQ(static_cast<int>(root->Children().size()), expected);
  EXPECT_EQ(ActiveChildren(), 0);  // made switched off
  for (Engine::SceneNode* child : root->Children()) EXPECT_EQ(child->Layer(), 3);

  launcher->DoShot(0, 0, 1, 1);
  launcher->DoShot(0, 0, 1, 1);
  EXPECT_EQ(static_cast<int>(root->Children().size()), expected);  // no bolt made by a shot
  EXPECT_EQ(launcher->ActiveBulletCount(), 8);
  EXPECT_EQ(ActiveChildren(), 8);
  for (Bullet* bullet : root->GetComponentsInChildren<Bullet>(false)) EXPECT_EQ(bullet->CurrentMask(), 3);
}

TEST_F(PoolFillTest, APoolFilledOverFramesIsFullBeforeItsShooterFires) {
  // Two shooters whose pools take more than one frame's budget together.
  auto* a = MakeLauncher<RoundBurstLauncher>("A");
  a->SetRing(BulletsManager::BOLTS_AHEAD_PER_FRAME / 5, 0.0f);
  auto* b = MakeLauncher<BurstLauncher>("B");
  a->PrepareFor(CADENCE);
  b->PrepareFor(CADENCE);
  const int wantA = BaseLauncher::BoltsInFlight(CADENCE, a->BoltsPerShot(), 10.0f, manager->BoltReach());
  const int wantB = BaseLauncher::BoltsInFlight(CADENCE, 1, 10.0f, manager->BoltReach());
  ASSERT_GT(wantA + wantB, BulletsManager::BOLTS_AHEAD_PER_FRAME);
  EXPECT_EQ(a->PoolSize() + b->PoolSize(), BulletsManager::BOLTS_AHEAD_PER_FRAME);  // this frame's share
  EXPECT_TRUE(b->FillPending());
  Frames(3);
  EXPECT_EQ(a->PoolSize(), wantA);
  EXPECT_EQ(b->PoolSize(), wantB);
  EXPECT_EQ(manager->QueuedPoolFills(), 0);
  const size_t made = root->Children().size();
  b->DoShot(0, 0, 1, 1);
  EXPECT_EQ(root->Children().size(), made);
}

TEST_F(PoolFillTest, ALauncherPreparedBeforeItIsCreatedFillsAsItIsCreated) {
  // As on an enemy's template whose shooter comes before its launcher.
  Engine::World::BuildScope scope(world);
  auto* launcher = MakeLauncher<BurstLauncher>("Late");
  launcher->PrepareFor(CADENCE, 0, true);
  EXPECT_EQ(launcher->PoolSize(), 0);
  scope.Commit();
  EXPECT_EQ(launcher->PoolSize(), BaseLauncher::BoltsInFlight(CADENCE, 1, 10.0f, manager->BoltReach()));
}

TEST_F(PoolFillTest, APoolThatRunsDryStillGrows) {
  auto* launcher = MakeLauncher<BurstLauncher>("Dry");
  launcher->FillPool(2);
  for (int i = 0; i < 3; ++i) launcher->DoShot(0, 0, 1, 1);
  EXPECT_EQ(root->Children().size(), 3u);
  EXPECT_EQ(launcher->ActiveBulletCount(), 3);
  EXPECT_EQ(launcher->InactiveBulletCount(), 0);
}

TEST_F(PoolFillTest, ALauncherSwitchedOffFillsNoMoreAndTheNextOneTakesItsBoltsBeforeMakingAny) {
  auto* launcher = MakeLauncher<RoundBurstLauncher>("Gone");
  launcher->SetRing(BulletsManager::BOLTS_AHEAD_PER_FRAME / 2, 0.0f);
  launcher->PrepareFor(CADENCE);  // more than one frame's share
  ASSERT_TRUE(launcher->FillPending());
  launcher->DoShot(0, 0, 1, 1);  // one ring in flight
  std::vector<Engine::Ref<Bullet>> waiting;
  for (Engine::SceneNode* child : root->Children())
    if (!child->ActiveSelf()) waiting.emplace_back(child->GetComponent<Bullet>());
  ASSERT_FALSE(waiting.empty());
  launcher->Node()->SetActive(false);
  Frames(3);
  for (const auto& bullet : waiting) EXPECT_TRUE(bullet);
  EXPECT_EQ(launcher->InactiveBulletCount(), 0);
  EXPECT_EQ(manager->SpareCount(), static_cast<int>(waiting.size()));
  EXPECT_EQ(manager->QueuedPoolFills(), 0);

  // The next launcher of the template: its fill takes the spares first, in a later frame too.
  const size_t made = root->Children().size();
  auto* next = MakeLauncher<RoundBurstLauncher>("Next");
  next->SetRing(BulletsManager::BOLTS_AHEAD_PER_FRAME / 5, 0.0f);
  next->PrepareFor(CADENCE);
  Frames(3);
  const int want = BaseLauncher::BoltsInFlight(CADENCE, next->BoltsPerShot(), 10.0f, manager->BoltReach());
  const int spares = static_cast<int>(waiting.size());
  ASSERT_GT(want, spares);
  EXPECT_EQ(next->PoolSize(), want);
  EXPECT_EQ(manager->SpareCount(), 0);
  EXPECT_EQ(static_cast<int>(root->Children().size()), static_cast<int>(made) + want - spares);
  for (const auto& bullet : waiting) EXPECT_FALSE(bullet->Node()->ActiveSelf());
}

TEST_F(PoolFillTest, ABulletsDestructorVolumeSetsTheReach) {
  EXPECT_FLOAT_EQ(manager->BoltReach(), BulletsManager::DEFAULT_BOLT_REACH);
  manager->NoteBulletsVolume({18, 12, 24});
  EXPECT_FLOAT_EQ(manager->BoltReach(), 30.0f);  // the ground diagonal
  manager->NoteBulletsVolume({6, 40, 8});         // a smaller one leaves it
  EXPECT_FLOAT_EQ(manager->BoltReach(), 30.0f);
}

}  // namespace
}  // namespace Corvane::Testing
