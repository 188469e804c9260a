#include <algorithm>
#include <cmath>
#include <vector>

#include "CombatFixture.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereShape.h"
#include "game/gameplay/shooting/bullets/FlyByCurveAndForwardBullet.h"
#include "game/gameplay/shooting/launchers/BurstLauncher.h"
#include "game/gameplay/shooting/launchers/DiagonalBurstLauncher.h"
#include "game/gameplay/shooting/launchers/DoubleBurstLauncher.h"
#include "game/gameplay/shooting/launchers/ForwardByCurveLauncher.h"
#include "game/gameplay/shooting/launchers/HorizontalBurstLauncher.h"
#include "game/gameplay/shooting/launchers/RoundBurstLauncher.h"
#include "game/gameplay/shooting/launchers/TripleLauncher.h"

namespace Corvane::Testing {
namespace {

using namespace Gameplay::Components::Launchers;
using Gameplay::Shooting::Bullets::Bullet;
using Engine::Vec3;

class LauncherTest : public CombatTest {
 protected:
  // Launchers derived from BaseLauncherOnlyPrefab get speed 10 and damage 2 here. The others take
  // their values from a setting, which the test has to pass to SetupSetting before firing. The
  // check is made at compile time, so a type without SetBulletParameters still builds.
  template <class L>
  L* MakeLauncher(const char* name, int layer = 3, Vec3 direction = Vec3::Forward()) {
    auto* launcher = world.CreateNode(name)->AddComponent<L>();
    launcher->Setup(layer, direction);
    if constexpr (std::is_base_of_v<Abstract::BaseLauncherOnlyPrefab, L>) launcher->SetBulletParameters(bulletView, 10.0f, 2.0f);
    return launcher;
  }

  // Switches every flying bullet off (back to its pool).
  void Recall() {
    // Bullets() returns a copy of the list, so switching bullets off does not disturb the loop.
    for (Bullet* b : Bullets()) b->Deactivate();
  }
  // The order is that of the root's children, and the expected lists of angles and positions rely
  // on it. Bullets waiting in a pool are inactive and are skipped.
  std::vector<Bullet*> Bullets() const {
    std::vector<Bullet*> out;
    for (Engine::SceneNode* child : root->Children())
      if (auto* b = child->GetComponent<Bullet>(); b != nullptr && child->ActiveSelf()) out.push_back(b);
    return out;
  }
  // Yaw of each flying bullet's heading from world forward, in degrees.
  std::vector<float> Headings() const {
    std::vector<float> out;
    for (Bullet* b : Bullets()) out.push_back(Vec3::SignedAngle(Vec3::Forward(), b->Node()->Forward(), Vec3::Up()));
    return out;
  }
  void ExpectAngles(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Stops before the loop when the counts differ, which would otherwise read past the end of the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      // SignedAngle answers -180..180; compare on the circle.
      float diff = std::fmod(actual[i] - expected[i] + 540.0f, 360.0f) - 180.0f;
      // A heading of 270 is read as -90: -90 - 270 + 540 = 180, and 180 - 180 = 0. Adding 540
      // keeps the fmod argument positive for the angles used here, so the result lies between -180
      // and 180.
      EXPECT_NEAR(diff, 0.0f, 1e-3f) << "bullet " << i << ": " << actual[i] << " vs " << expected[i];
    }
  }
};

// With -1 as the side angle the step is 90 / n: 30 for three bullets, 15 for six. The fans of five
// and six start at -18 and -22.5 and so reach further to the positive side.
TEST(FanGeometry, AutomaticSpacingForOneToSixBullets) {
  const std::vector<std::vector<float>> expected = {
      {-90}, {-22.5f, 22.5f}, {-30, 0, 30}, {-33.75f, -11.25f, 11.25f, 33.75f}, {-18, 0, 18, 36, 54},
      {-22.5f, -7.5f, 7.5f, 22.5f, 37.5f, 52.5f}};
  for (int n = 1; n <= 6; ++n)
    for (int i = 0; i < n; ++i)
      EXPECT_FLOAT_EQ(DiagonalBurstLauncher::FanAngle(n, -1, i), expected[n - 1][i]) << "n=" << n << " i=" << i;
}

// Offsets are centred on zero, so four bullets 1 apart start at 1.5. Angles step by 30 for two or
// three bullets and by 15 for four or five. Both lists run from positive to negative, the reverse
// of FanAngle.
TEST(CurvedFanGeometry, OffsetsAndAnglesOfTheWorkedExamples) {
  struct Case {
    int n;
    std::vector<float> offsets, angles;
  };
  const Case cases[] = {{2, {0.5f, -0.5f}, {15, -15}},
                        {3, {1, 0, -1}, {30, 0, -30}},
                        {4, {1.5f, 0.5f, -0.5f, -1.5f}, {15, 0, -15, -30}},
                        {5, {2, 1, 0, -1, -2}, {30, 15, 0, -15, -30}},
                        {1, {0}, {0}}};  // a single bullet flies straight ahead
  for (const Case& c : cases)
    for (int i = 0; i < c.n; ++i) {
      EXPECT_FLOAT_EQ(ForwardByCurveLauncher::Offset(c.n, 1.0f, i), c.offsets[i]) << "n=" << c.n << " i=" << i;
      EXPECT_FLOAT_EQ(ForwardByCurveLauncher::Angle(c.n, 30.0f, i), c.angles[i]) << "n=" << c.n << " i=" << i;
    }
}

// A crossbow held tilted (its muzzle pitched up or down, or rolled) still shoots level: the
// pivot's forward loses its up part, and the bullets fly on the ground's plane.
TEST_F(LauncherTest, ATiltedLaunchPivotStillAimsLevel) {
  auto* launcher = MakeLauncher<BurstLauncher>("Hand");
  auto* pivot = world.CreateNode("Muzzle");
  pivot->SetPosition({0, 1, 0});
  launcher->SetPivot(pivot);
  launcher->SetUseLaunchPivotDirection(true);
  for (const Vec3 euler : {Vec3(-30, 40, 0), Vec3(25, 40, 0), Vec3(-30, 40, 20), Vec3(0, 40, 0)}) {
    SCOPED_TRACE(::testing::Message() << euler.x << ", " << euler.y << ", " << euler.z);
    pivot->SetRotation(Engine::Quat::Euler(euler.x, euler.y, euler.z));
    Vec3 expected = pivot->Forward();
    expected.y = 0;
    expected = expected.Normalized();
    const Vec3 d = launcher->Direction();
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    EXPECT_NEAR(d.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Distance(d, expected), 0.0f, 1e-5f);
    EXPECT_GT(Vec3::Dot(d, Vec3(std::sin(0.698f), 0, std::cos(0.698f))), 0.9f) << "turned 40 degrees, whatever the tilt";
    launcher->DoShot(0, 1, 1, 1);
    Bullet* bullet = Bullets().back();
    EXPECT_NEAR(bullet->Node()->Forward().y, 0.0f, 1e-5f) << "turned to fly level";
    Frames(6);
    EXPECT_NEAR(bullet->Node()->Position().y, 1.0f, 1e-4f) << "the bullet keeps the muzzle's height";
    Recall();
  }
}

TEST_F(LauncherTest, FanFiresTurnedBulletsWithTheMultipliedValues) {
  auto* launcher = MakeLauncher<DiagonalBurstLauncher>("Hand");
  auto setting = std::make_shared<Settings::DiagonalBurstLauncherSetting>();
  setting->bulletViewPrefab = bulletView;
  setting->bulletSpeed = 8;
  setting->bulletDamage = 5;
  setting->countBullets = 3;
  setting->sideAngleValue = 10;
  launcher->SetupSetting(setting);
  // The last two arguments scale damage and speed: 5 * 1.5 = 7.5 and 8 * 2 = 16.
  launcher->DoShot(1, 3, 1.5f, 2.0f);
  ExpectAngles(Headings(), {-10, 0, 10});
  for (Bullet* b : Bullets()) {
    EXPECT_FLOAT_EQ(b->GetDamageValue(), 7.5f);
    EXPECT_EQ(b->Node()->Layer(), 3);
  }
  // Speed 8 x 2 along the heading for one physics step.
  Bullet* middle = Bullets()[1];
  Frames(3);  // 1/40 s: one 0.02 s fixed step
  EXPECT_NEAR(middle->Node()->Position().z, 16.0f * 0.02f, 1e-4f);

  // The launcher shares this setting object, so the change counts for the next shot. No bullets
  // means no new children under the root.
  setting->countBullets = 0;
  const size_t before = root->Children().size();
  launcher->DoShot(0, 0, 1, 1);
  EXPECT_EQ(root->Children().size(), before);
}

TEST_F(LauncherTest, RingsAndSpreads) {
  auto* ring = MakeLauncher<HorizontalBurstLauncher>("Ring");
  ring->SetBulletsCount(4);
  ring->DoShot(0, 0, 1, 1);
  // Four bullets share the full circle in steps of 360 / 4 = 90.
  ExpectAngles(Headings(), {0, 90, 180, 270});
  Recall();
  auto* triple = MakeLauncher<TripleLauncher>("Triple");
  triple->SetSteepAngleBetweenBullet(20);
  triple->DoShot(0, 0, 1, 1);
  ExpectAngles(Headings(), {-20, 0, 20});
  Recall();
  // A direction turned by 30 degrees sends the ring out at 2 x 30 + its angles.
  auto* round = MakeLauncher<RoundBurstLauncher>("Round", 3, Engine::Quat::Euler(0, 30, 0) * Vec3::Forward());
  round->SetRing(4, 10);
  round->DoShot(0, 0, 1, 1);
  // The turn of 30 counts twice and the ring's own start angle of 10 is added, so the first bullet
  // leaves at 70 and the others follow in steps of 90.
  ExpectAngles(Headings(), {70, 160, 250, 340});
}

TEST_F(LauncherTest, DoubleBurstSetsItsBulletsApartAcrossTheRightAxis) {
  auto* launcher = MakeLauncher<DoubleBurstLauncher>("Double");
  launcher->Node()->SetPosition({1, 0, 2});
  launcher->SetBulletsSplit(0.8f);
  launcher->DoShot(0, 0, 1, 1);
  auto bullets = Bullets();
  ASSERT_EQ(bullets.size(), 2u);
  // The split of 0.8 is shared evenly around x = 1, so the bullets start at 1 - 0.4 and 1 + 0.4,
  // the left one first.
  EXPECT_NEAR(bullets[0]->Node()->Position().x, 0.6f, 1e-5f);
  EXPECT_NEAR(bullets[1]->Node()->Position().x, 1.4f, 1e-5f);
  ExpectAngles(Headings(), {0, 0});
}

TEST_F(LauncherTest, PoolsReuseOldestFirstAndNeverShare) {
  auto* a = MakeLauncher<BurstLauncher>("A");
  auto* b = MakeLauncher<BurstLauncher>("B");
  a->DoShot(0, 0, 1, 1);
  a->DoShot(0, 0, 1, 1);
  auto first = Bullets();
  ASSERT_EQ(first.size(), 2u);
  // The order of these two calls is the point of the test: first[1] enters the pool first and so
  // must be the one the next shot takes.
  first[1]->Deactivate();
  first[0]->Deactivate();  // now the older of the two waiting
  b->DoShot(0, 0, 1, 1);   // B never takes A's bullets
  EXPECT_EQ(root->Children().size(), 3u);
  a->DoShot(0, 0, 1, 1);
  EXPECT_EQ(root->Children().size(), 3u);
  EXPECT_TRUE(first[1]->Node()->ActiveSelf());
  EXPECT_FALSE(first[0]->Node()->ActiveSelf());
  EXPECT_EQ(a->InactiveBulletCount(), 1);
  EXPECT_EQ(a->ActiveBulletCount(), 1);
}

TEST_F(LauncherTest, AFullPoolTurnsOverOldestFirstAndNeverHandsOutABulletInFlight) {
  auto* launcher = MakeLauncher<BurstLauncher>("A");
  launcher->FillPool(4);
  // Several turns of the waiting ring, each bullet coming back in a new order (one of them
  // twice), so the queue wraps around its storage.
  const std::vector<std::vector<int>> orders = {{2, 0, 3, 1}, {1, 1, 3, 0, 2}, {3, 2, 1, 0}, {0, 2, 2, 1, 3}};
  for (const auto& order : orders) {
    for (int i = 0; i < 4; ++i) launcher->DoShot(0, 0, 1, 1);
    ASSERT_EQ(root->Children().size(), 4u);  // no bullet made: the pool was full
    ASSERT_EQ(launcher->ActiveBulletCount(), 4);
    std::vector<Bullet*> flying;
    for (const auto& ref : launcher->ActiveBullets()) flying.push_back(ref.Get());
    std::vector<Bullet*> expected;
    for (int index : order) {
      Bullet* bullet = flying[static_cast<size_t>(index)];
      bullet->Deactivate();
      if (std::find(expected.begin(), expected.end(), bullet) == expected.end()) expected.push_back(bullet);
    }
    ASSERT_EQ(launcher->InactiveBulletCount(), 4);  // the one switched off twice is queued once
    for (Bullet* bullet : expected) {
      launcher->DoShot(0, 0, 1, 1);
      EXPECT_EQ(launcher->ActiveBullets().back().Get(), bullet);
      EXPECT_TRUE(bullet->Node()->ActiveSelf());
    }
    for (Bullet* bullet : expected) bullet->Deactivate();
    ASSERT_EQ(launcher->InactiveBulletCount(), 4);
  }
  EXPECT_EQ(root->Children().size(), 4u);
}

TEST_F(LauncherTest, AStoppedLaunchersBulletsAreSparesForTheNextOfItsKindButNeverWhileInFlight) {
  auto* manager = Gameplay::Shooting::Bullets::BulletsManager::Instance();
  auto* a = MakeLauncher<BurstLauncher>("A");
  a->Node()->SetPosition({0, 0, 5});  // no launch pivot: fires from its own node
  a->DoShot(0, 0, 1, 1);
  a->DoShot(0, 0, 1, 1);
  auto bullets = Bullets();
  EXPECT_EQ(bullets[0]->Node()->Position(), Vec3(0, 0, 5));
  Engine::Ref<Bullet> waiting = bullets[0], flying = bullets[1];
  waiting->Deactivate();
  a->Node()->SetActive(false);  // its enemy gone
  Frames(1);
  ASSERT_TRUE(waiting);  // kept, switched off, as a spare
  EXPECT_FALSE(waiting->Node()->ActiveSelf());
  EXPECT_EQ(manager->SpareCount(), 1);
  EXPECT_EQ(a->InactiveBulletCount(), 0);

  auto* b = MakeLauncher<BurstLauncher>("B");
  b->Node()->SetPosition({4, 0, 0});
  b->DoShot(0, 0, 1, 1);  // takes the spare, placed and set up afresh
  EXPECT_EQ(root->Children().size(), 2u);
  EXPECT_EQ(b->ActiveBullets().back().Get(), waiting.Get());
  EXPECT_EQ(waiting->Node()->Position(), Vec3(4, 0, 0));
  EXPECT_TRUE(waiting->Node()->ActiveSelf());
  b->DoShot(0, 0, 1, 1);  // the other one of A's is still flying: never handed out
  EXPECT_EQ(root->Children().size(), 3u);
  EXPECT_TRUE(flying->Node()->ActiveSelf());

  flying->Deactivate();  // comes back after its launcher stopped: a spare too
  EXPECT_EQ(a->ActiveBulletCount(), 0);
  EXPECT_EQ(manager->SpareCount(), 1);
  flying->Deactivate();  // twice: still one spare
  EXPECT_EQ(manager->SpareCount(), 1);
  auto* other = MakeLauncher<BurstLauncher>("OtherSide", 4);
  other->DoShot(0, 0, 1, 1);  // another side never takes it
  EXPECT_EQ(root->Children().size(), 4u);
  a->Node()->SetActive(true);
  a->DoShot(0, 0, 1, 1);
  EXPECT_TRUE(flying->Node()->ActiveSelf());
  EXPECT_EQ(flying->CurrentMask(), 3);
  EXPECT_EQ(manager->SpareCount(), 0);
  EXPECT_EQ(root->Children().size(), 4u);
}

// A bullet from a launcher with a trigger sphere, against entities with box colliders.
class BulletHitTest : public LauncherTest {
 protected:
  Bullet* Fire(int layer, Vec3 from) {
    auto* launcher = MakeLauncher<BurstLauncher>("Gun", layer);
    launcher->Node()->SetPosition(from);
    launcher->DoShot(0, 0, 1, 1);
    Bullet* bullet = Bullets().back();
    if (bullet->Node()->GetComponent<Engine::SphereShape>() == nullptr)
      bullet->Node()->AddComponent<Engine::SphereShape>(0.2f)->SetIsTrigger(true);
    returned = 0;
    bullet->Deactivated.Subscribe([this](Bullet*) { ++returned; });
    return bullet;
  }
  TestEntity* Target(const char* name, int layer, Vec3 at) {
    TestEntity* entity = MakeEntity(name, 10, layer);
    entity->Node()->SetPosition(at);
    entity->Node()->AddComponent<Engine::BoxShape>(Vec3::One());
    return entity;
  }
  int returned = 0;
};

TEST_F(BulletHitTest, HitsOnlyTheOtherSideAndSwitchesOffOnce) {
  TestEntity* friendA = Target("Friend", 3, {0, 0, 0.5f});
  TestEntity* foe1 = Target("Foe1", 4, {0, 0, 1.2f});
  TestEntity* foe2 = Target("Foe2", 4, {0.1f, 0, 1.2f});  // overlaps the same step as Foe1
  auto* wall = world.CreateNode("Wall");
  wall->SetPosition({0, 0, 0.7f});
  wall->AddComponent<Engine::BoxShape>(Vec3::One());
  Bullet* bullet = Fire(3, {0, 0, 0});
  Frames(60);
  EXPECT_FLOAT_EQ(friendA->Health()->Value(), 10);  // own side passes through, as does the wall
  EXPECT_FLOAT_EQ(foe1->Health()->Value() + foe2->Health()->Value(), 18);  // one hit of 2, on one foe
  EXPECT_EQ(returned, 1);
  EXPECT_FALSE(bullet->Node()->ActiveSelf());
}

TEST_F(BulletHitTest, CurvedBulletsRunTheirCurveAgainWhenReused) {
  auto* launcher = MakeLauncher<ForwardByCurveLauncher>("Hand");
  auto* pivot = world.CreateNode("Muzzle");
  pivot->SetPosition({2, 1, 0});
  launcher->SetPivot(pivot);
  auto setting = std::make_shared<Settings::ForwardByCurveLauncherSetting>();
  setting->bulletViewPrefab = bulletView;
  setting->bulletSpeed = 5;
  setting->bulletCount = 1;
  setting->offsetToForward = 1;  // 0.2 s of curve at speed 5
  launcher->SetupSetting(setting);
  // The second flight repeats the first with the same bullet. Curve time left over from the first
  // would put it somewhere other than z = 0.5, which is 0.1 s at speed 5.
  for (int flight = 0; flight < 2; ++flight) {
    launcher->DoShot(0, 0, 1, 1);
    auto* bullet = dynamic_cast<Gameplay::Shooting::Bullets::FlyByCurveAndForwardBullet*>(Bullets().back());
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->CurveFlyTime(), 0.2f);
    Frames(12);  // 0.1 s: halfway through the curve
    EXPECT_NEAR(bullet->Node()->Position().z, 0.5f, 1e-4f) << "flight " << flight;
    EXPECT_NEAR(bullet->Node()->Position().y, 1.0f, 1e-5f);
    bullet->Deactivate();
  }
  // One child proves that the second shot reused the bullet instead of making another.
  EXPECT_EQ(root->Children().size(), 1u);
}

}  // namespace
}  // namespace Corvane::Testing

namespace Corvane::Testing {
namespace {

TEST_F(CombatTest, HitEffectOutlivesItsBulletAndWaitsInItsPoolWhenDone) {
  auto* viewNode = world.CreateNode("View", root);
  auto* view = viewNode->AddComponent<Gameplay::Shooting::Bullets::BulletViewComponent>();
  auto* hitNode = world.CreateNode("Hit", viewNode);
  hitNode->SetLocalPosition({0, 0, 1});
  auto* hit = hitNode->AddComponent<Engine::ParticleEmitter>();
  hit->main.playOnCreate = false;
  hit->main.looping = false;
  hit->main.duration = 0.1f;
  hit->main.lifespan = 0.1f;
  hitNode->SetActive(false);  // the effect waits hidden inside the bullet view
  view->SetHitParticle(hit);

  view->PlayHit();
  viewNode->SetActive(false);  // the bullet goes back to its pool
  ASSERT_EQ(root->ChildCount(), 2);
  Engine::Ref<Engine::SceneNode> copy = root->GetChild(1);
  EXPECT_EQ(copy->Position(), Engine::Vec3(0, 0, 1));
  EXPECT_TRUE(copy->IsActiveInTree());
  EXPECT_TRUE(copy->GetComponent<Engine::ParticleEmitter>()->IsPlaying());
  Frames(60);
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->ActiveSelf());  // played out: switched off, waiting for the next hit
  EXPECT_TRUE(hit);                  // the template effect stays with its view

  // The next hit plays the same copy where it lands; a hit while it plays needs a second one.
  viewNode->SetActive(true);
  view->PlayHit({3, 0, 0});
  EXPECT_EQ(root->ChildCount(), 2);
  EXPECT_TRUE(copy->IsActiveInTree());
  EXPECT_EQ(copy->Position(), Engine::Vec3(3, 0, 0));
  EXPECT_TRUE(copy->GetComponent<Engine::ParticleEmitter>()->IsPlaying());
  view->PlayHit({5, 0, 0});
  EXPECT_EQ(root->ChildCount(), 3);
  EXPECT_EQ(copy->Position(), Engine::Vec3(3, 0, 0));
  Frames(60);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_FALSE(root->GetChild(2)->ActiveSelf());
}


// A hit effect as bullet views hold one: switched off inside the view, played by pooled copies.
Gameplay::Shooting::Bullets::BulletViewComponent* MakeViewWithHit(Engine::World& world, Engine::SceneNode* root) {
  auto* viewNode = world.CreateNode("View", root);
  auto* view = viewNode->AddComponent<Gameplay::Shooting::Bullets::BulletViewComponent>();
  auto* hitNode = world.CreateNode("Hit", viewNode);
  auto* hit = hitNode->AddComponent<Engine::ParticleEmitter>();
  hit->main.playOnCreate = false;
  hit->main.looping = false;
  hit->main.duration = 1.0f;
  hit->main.lifespan = 1.0f;
  hit->emission.ratePerSecond = 50.0f;
  hitNode->SetActive(false);
  view->SetHitParticle(hit);
  return view;
}

// Copies made ahead wait switched off, stopped and empty; the hits that follow play them (no new
// copy) from their start.
TEST_F(CombatTest, HitEffectsMadeAheadWaitEmptyAndTheNextHitsPlayThem) {
  auto* view = MakeViewWithHit(world, root);
  manager->PrepareEffects(*view, 2);
  manager->PrepareEffects(*view, 2);  // the kind has its copies: none more
  ASSERT_EQ(root->ChildCount(), 3);
  EXPECT_EQ(manager->WaitingEffectCount(nullptr), 2);
  for (int i = 1; i < 3; ++i) {
    auto* copy = root->GetChild(i)->GetComponent<Engine::ParticleEmitter>();
    EXPECT_FALSE(copy->Node()->ActiveSelf());
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(copy->ParticleCount(), 0);
  }
  Frames(5);  // switched off: nothing plays
  EXPECT_EQ(root->GetChild(1)->GetComponent<Engine::ParticleEmitter>()->ParticleCount(), 0);
  view->PlayHit({1, 0, 0});
  view->PlayHit({2, 0, 0});
  EXPECT_EQ(root->ChildCount(), 3);
  EXPECT_EQ(manager->WaitingEffectCount(nullptr), 0);
  float xs = 0.0f;
  for (int i = 1; i < 3; ++i) {
    auto* copy = root->GetChild(i)->GetComponent<Engine::ParticleEmitter>();
    EXPECT_TRUE(copy->Node()->ActiveSelf());
    EXPECT_TRUE(copy->IsPlaying());
    xs += copy->Node()->Position().x;
  }
  EXPECT_EQ(xs, 3.0f);  // one copy at each hit
}

// A level going: its bolts, flying or waiting, become spares for the next level's launchers, and
// its effect copies, even one cut short, wait empty in their pools; what else is under the bullets
// root leaves with the level.
TEST_F(CombatTest, TheBoltsAndHitEffectsOfALevelServeTheNext) {
  auto* view = MakeViewWithHit(world, root);
  auto* launcher = world.CreateNode("Gun")->AddComponent<Gameplay::Components::Launchers::BurstLauncher>();
  launcher->Setup(3, Engine::Vec3::Forward());
  launcher->SetBulletParameters(bulletView, 10.0f, 2.0f);
  launcher->FillPool(3);
  launcher->DoShot(0, 0, 1, 1);  // one in flight
  view->PlayHit({1, 0, 0});      // one effect playing
  Frames(2);
  Engine::SceneNode* strike = world.CreateNode("Strike", root);
  const int children = root->ChildCount();
  Engine::ParticleEmitter* copy = root->GetChild(4)->GetComponent<Engine::ParticleEmitter>();
  ASSERT_NE(copy, nullptr);
  copy->Emit(3);  // particles of the hit still in the air

  std::vector<Engine::SceneNode*> leaving;
  manager->KeepForNextLevel(leaving);
  EXPECT_EQ(leaving, (std::vector<Engine::SceneNode*>{strike, view->Node()}));
  EXPECT_EQ(manager->SpareCount(), 3);
  EXPECT_FALSE(copy->Node()->ActiveSelf());
  EXPECT_FALSE(copy->IsPlaying());
  EXPECT_EQ(copy->ParticleCount(), 0);
  EXPECT_EQ(manager->WaitingEffectCount(nullptr), 1);
  world.DestroyNow(launcher->Node());  // the level's own nodes go
  world.DestroyNow(strike);
  EXPECT_EQ(manager->SpareCount(), 3);

  auto* next = world.CreateNode("NextGun")->AddComponent<Gameplay::Components::Launchers::BurstLauncher>();
  next->Setup(3, Engine::Vec3::Forward());
  next->SetBulletParameters(bulletView, 10.0f, 2.0f);
  next->FillPool(3);
  EXPECT_EQ(manager->SpareCount(), 0);
  EXPECT_EQ(root->ChildCount(), children - 1);  // no bolt made
  for (int i = 0; i < 3; ++i) next->DoShot(0, 0, 1, 1);
  EXPECT_EQ(next->ActiveBulletCount(), 3);
  EXPECT_EQ(root->ChildCount(), children - 1);
  view->PlayHit({2, 0, 0});
  EXPECT_TRUE(copy->Node()->ActiveSelf());
  EXPECT_TRUE(copy->IsPlaying());
  EXPECT_EQ(copy->Node()->Position(), Engine::Vec3(2, 0, 0));
}

}  // namespace
}  // namespace Corvane::Testing
