// Where shots go: the homing bullet's turn, hit and lost target; the sweeping ring over
// successive shots; the launcher that aims at the character.
#include <cmath>
#include <vector>

#include "CombatFixture.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/SphereShape.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/entities/ICharacterInfo.h"
#include "game/gameplay/shooting/bullets/AutoFollowTargetBullet.h"
#include "game/gameplay/shooting/launchers/AmplitudeRotateRoundBurstLauncher.h"
#include "game/gameplay/shooting/launchers/AutoNearestTargetLauncher.h"
#include "game/gameplay/shooting/launchers/TargetLauncher.h"

namespace Corvane::Testing {
namespace {

using namespace Gameplay::Components::Launchers;
using Engine::Vec3;
using Gameplay::Shooting::Bullets::AutoFollowTargetBullet;
using Gameplay::Shooting::Bullets::Bullet;

constexpr float STEP = 0.02f;  // the fixed physics step

float Yaw(const Vec3& v) { return Vec3::SignedAngle(Vec3::Forward(), v, Vec3::Up()); }

// Bullets stepped one physics step per frame, so that one frame is exactly one flight step.
class ShotTest : public CombatTest {
 protected:
  void Steps(int n) { Frames(n, STEP); }
  std::vector<Bullet*> Flying() const {
    std::vector<Bullet*> out;
    for (Engine::SceneNode* child : root->Children())
      if (auto* b = child->GetComponent<Bullet>(); b != nullptr && child->ActiveSelf()) out.push_back(b);
    return out;
  }
  TestEntity* Target(const char* name, Vec3 at) {
    TestEntity* entity = MakeEntity(name, 10, 4);
    entity->Node()->SetPosition(at);
    entity->Node()->AddComponent<Engine::BoxShape>(Vec3::One());
    entity->Activate();  // only entities in play are looked for
    return entity;
  }
};

// --- homing bullet -------------------------------------------------------------------------------

class HomingTest : public ShotTest {
 protected:
  static constexpr float SPEED = 5.0f;

  void MakeLauncher(float rotationSpeed, float delay = 0.0f) {
    launcher = world.CreateNode("Hand")->AddComponent<AutoNearestTargetLauncher>();
    launcher->Setup(3, Vec3::Forward());
    auto setting = std::make_shared<Settings::AutoNearestTargetLauncherSetting>();
    setting->bulletViewPrefab = bulletView;
    setting->bulletSpeed = SPEED;
    setting->bulletDamage = 4;
    setting->delayBeforeSearchTarget = delay;
    setting->entityTargetLayer = Engine::LayerSet::Of(4);
    setting->rotationSpeed = rotationSpeed;
    setting->radiusToCast = 10;
    launcher->SetupSetting(setting);
  }
  AutoFollowTargetBullet* Fire() {
    launcher->DoShot(0, 0, 1, 1);
    auto* bullet = dynamic_cast<AutoFollowTargetBullet*>(Flying().back());
    if (bullet != nullptr && bullet->Node()->GetComponent<Engine::SphereShape>() == nullptr)
      bullet->Node()->AddComponent<Engine::SphereShape>(0.2f)->SetIsTrigger(true);
    return bullet;
  }

  AutoNearestTargetLauncher* launcher = nullptr;
};

struct TurnCase {
  float rotationSpeed;
  bool reaches;  // a bullet that cannot turn flies past
};

class HomingTurnTest : public HomingTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(HomingTurnTest, TurnsTowardsTheTargetAtItsRotationSpeedAndHitsIt) {
  const TurnCase c = GetParam();
  TestEntity* target = Target("Enemy", {4, 0, 0});  // a quarter turn to the right
  MakeLauncher(c.rotationSpeed);
  AutoFollowTargetBullet* bullet = Fire();
  ASSERT_NE(bullet, nullptr);
  int returned = 0;
  bullet->Deactivated.Subscribe([&](Bullet*) { ++returned; });

  Steps(1);
  EXPECT_EQ(bullet->Target(), target->Node());
  // One step of normalised interpolation from straight ahead towards the 90 degree look, by
  // rotationSpeed x dt (at most all the way).
  const float t = Engine::Scalar::ClampUnit(c.rotationSpeed * STEP);
  const float half = 45.0f * Engine::Scalar::DEG2RAD;
  const float expectedYaw = 2.0f * std::atan2(t * std::sin(half), (1 - t) + t * std::cos(half)) * Engine::Scalar::RAD2DEG;
  EXPECT_NEAR(Yaw(bullet->Node()->Forward()), expectedYaw, 1e-3f);
  // It moved along its new heading, not along the launch direction.
  const Vec3 moved = bullet->Node()->Position();
  EXPECT_NEAR(moved.Length(), SPEED * STEP, 1e-5f);
  EXPECT_NEAR(Yaw(moved), expectedYaw, 1e-2f);

  Steps(100);
  EXPECT_FLOAT_EQ(target->Health()->Value(), c.reaches ? 6.0f : 10.0f);
  EXPECT_EQ(returned, c.reaches ? 1 : 0);
  EXPECT_EQ(launcher->InactiveBulletCount(), c.reaches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(RotationSpeeds, HomingTurnTest,
                         ::testing::Values(TurnCase{0, false},     // never turns
                                           TurnCase{10, true},     // a fifth of the way per step
                                           TurnCase{50, true},     // all the way in one step
                                           TurnCase{500, true}));  // clamped to all the way

TEST_F(HomingTest, ALostTargetLeavesTheBulletFlyingOnOrHittingWhatIsLeft) {
  struct Case {
    const char* how;
    void (*lose)(Engine::World&, TestEntity&);
    bool fliesOn;
  };
  const Case cases[] = {
      // Destroyed: nothing to follow, the bullet keeps the heading it had reached.
      {"destroyed", [](Engine::World& w, TestEntity& e) { w.Destroy(e.Node()); }, true},
      // Killed: its node stays where it was, and the bullet still ends on it and goes back
      // to its pool (the dead entity ignores the hit).
      {"killed", [](Engine::World&, TestEntity& e) { FixedDamage kill(100); e.HitDamage(kill); }, false},
  };
  MakeLauncher(3);  // slow turn: still turning when the target goes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TestEntity* target = Target("Enemy", {4, 0, 0});
    AutoFollowTargetBullet* bullet = Fire();
    Steps(10);
    ASSERT_EQ(bullet->Target(), target->Node());
    c.lose(world, *target);
    Steps(1);
    const Vec3 heading = bullet->Node()->Forward();
    const Vec3 from = bullet->Node()->Position();
    Steps(10);
    if (c.fliesOn) {
      EXPECT_EQ(bullet->Target(), nullptr);
      EXPECT_GT(Yaw(heading), 5.0f);  // it had turned and keeps that turn
      EXPECT_LT(Yaw(heading), 85.0f);
      EXPECT_NEAR(Vec3::Angle(bullet->Node()->Forward(), heading), 0.0f, 1e-2f);
      const Vec3 step = bullet->Node()->Position() - from;
      EXPECT_NEAR(step.Length(), SPEED * STEP * 10, 1e-4f);
      EXPECT_NEAR(Vec3::Angle(step, heading), 0.0f, 1e-2f);
      EXPECT_TRUE(bullet->Node()->ActiveSelf());
      bullet->Deactivate();
    } else {
      Steps(100);
      EXPECT_FALSE(bullet->Node()->ActiveSelf());
      EXPECT_FLOAT_EQ(target->Health()->Value(), 0.0f);
      world.Destroy(target->Node());
      Steps(1);
    }
    // The one bullet of this launcher is back in its pool each time.
    EXPECT_EQ(launcher->InactiveBulletCount(), 1);
    EXPECT_EQ(root->ChildCount(), 1);
  }
}

// Enemies not yet in play (still waiting for their trigger) are not looked for, however near.
TEST_F(HomingTest, IgnoresANearerEnemyThatIsNotYetActive) {
  TestEntity* sleeper = MakeEntity("Sleeper", 10, 4);
  sleeper->Node()->SetPosition({-1.5f, 0, 0.5f});
  sleeper->Node()->AddComponent<Engine::BoxShape>(Vec3::One());
  ASSERT_FALSE(sleeper->IsActive());
  TestEntity* awake = Target("Awake", {3, 0, 3});
  MakeLauncher(50);
  AutoFollowTargetBullet* bullet = Fire();
  Steps(1);
  EXPECT_EQ(bullet->Target(), awake->Node());
  Steps(100);
  EXPECT_FLOAT_EQ(awake->Health()->Value(), 6.0f);
  EXPECT_FLOAT_EQ(sleeper->Health()->Value(), 10.0f);
}

TEST_F(HomingTest, SearchesOncePerFlightAndAfreshWhenReused) {
  MakeLauncher(50);
  AutoFollowTargetBullet* bullet = Fire();
  Steps(1);  // the one search of this flight finds nothing
  EXPECT_TRUE(bullet->IsFindTarget());
  TestEntity* late = Target("Late", {1, 0, 1});  // in range from now on
  Steps(10);
  EXPECT_EQ(bullet->Target(), nullptr);
  EXPECT_NEAR(bullet->Node()->Position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(bullet->Node()->Position().z, SPEED * STEP * 11, 1e-4f);

  bullet->Deactivate();
  EXPECT_EQ(Fire(), bullet);
  EXPECT_FALSE(bullet->IsFindTarget());
  Steps(1);
  EXPECT_EQ(bullet->Target(), late->Node());
}

TEST_F(HomingTest, WaitsOutItsDelayBeforeSearchingAndSnapsOnACloseTarget) {
  MakeLauncher(0.0f, 0.09f);  // cannot turn: only the snap brings it onto the target
  // Above the bullet's path, so that only the snap matters here, not a hit.
  TestEntity* target = Target("Enemy", {0.3f, 2.0f, 1.0f});
  AutoFollowTargetBullet* bullet = Fire();
  Steps(5);  // 0.1 s straight on
  EXPECT_FALSE(bullet->IsFindTarget());
  EXPECT_NEAR(bullet->Node()->Position().z, 0.5f, 1e-4f);
  EXPECT_NEAR(bullet->Node()->Position().x, 0.0f, 1e-6f);
  // 0.58 units away: one more plain step (found, too far to snap), then within 0.5 it jumps
  // onto the target's spot at its own height.
  Steps(1);
  EXPECT_EQ(bullet->Target(), target->Node());
  target->Node()->SetPosition({0.3f, 2.0f, 0.9f});
  Steps(1);
  EXPECT_NEAR(bullet->Node()->Position().y, 0.0f, 1e-6f);
  EXPECT_NEAR(bullet->Node()->Position().x, 0.3f, 1e-5f);
  EXPECT_NEAR(bullet->Node()->Position().z, 0.9f, 1e-5f);
}

// --- sweeping ring -------------------------------------------------------------------------------

class SweepTest : public ShotTest {};

TEST_F(SweepTest, TheRingSweepsToTheAmplitudeAndBackAcrossSuccessiveShots) {
  Frames(1);
  auto* launcher = world.CreateNode("Tower")->AddComponent<AmplitudeRotateRoundBurstLauncher>();
  const float base = 10.0f;  // the launcher's own aim, turned 10 degrees
  launcher->Setup(6, Engine::Quat::Euler(0, base, 0) * Vec3::Forward());
  launcher->SetBulletParameters(bulletView, 10.0f, 2.0f);
  launcher->SetRing(3, 15.0f);
  launcher->SetSweep(40.0f, 0.5f, Engine::Curve::Linear(0, 0, 1, 1));

  // Time since creation -> the sweep's angle: up to 40 over the first half second, back down
  // over the next, up again over the third.
  const std::pair<float, float> samples[] = {{0.125f, 10}, {0.25f, 20}, {0.45f, 36}, {0.625f, 30},
                                             {0.875f, 10}, {1.125f, 10}, {1.25f, 20}};
  float elapsed = 0.0f;
  for (const auto& [time, angle] : samples) {
    SCOPED_TRACE(time);
    const int frames = static_cast<int>(std::lround((time - elapsed) / FRAME));
    Frames(frames);  // it sweeps every frame, firing or not
    elapsed += frames * FRAME;
    EXPECT_NEAR(launcher->CurrentAngle(), angle, 2.5f);

    launcher->DoShot(0, 0, 1, 1);
    auto bullets = Flying();
    ASSERT_EQ(bullets.size(), 3u);
    // The ring goes out at twice the aim's turn plus each bullet's place in the ring.
    const float turn = base + launcher->CurrentAngle();
    for (size_t i = 0; i < bullets.size(); ++i) {
      const float expected = 2.0f * turn + 120.0f * static_cast<float>(i) + 15.0f;
      const float diff = std::fmod(Yaw(bullets[i]->Node()->Forward()) - expected + 540.0f, 360.0f) - 180.0f;
      EXPECT_NEAR(diff, 0.0f, 1e-2f) << "bullet " << i;
    }
    for (Bullet* b : bullets) b->Deactivate();
  }
}

// --- aimed shot ----------------------------------------------------------------------------------

struct FixedCharacter : Gameplay::Entities::ICharacterInfo {
  Vec3 position;
  Vec3 CurrentPosition() const override { return position; }
};

TEST_F(ShotTest, TargetLauncherAimsAtTheCharacterFlattenedButNotRescaled) {
  auto* services = world.CreateNode("Services")->AddComponent<Core::ServiceLocator>();
  auto* launcher = world.CreateNode("Turret")->AddComponent<TargetLauncher>();
  launcher->Setup(6, Vec3::Forward());
  launcher->SetBulletParameters(bulletView, 10.0f, 2.0f);
  EXPECT_THROW(launcher->DoShot(0, 0, 1, 1), Engine::KeyNotFoundError);

  FixedCharacter character;
  services->AddService<Gameplay::Entities::ICharacterInfo>(&character);
  struct Case {
    Vec3 turret, character, velocity;  // velocity per unit of bullet speed
  };
  const Case cases[] = {
      {{0, 0, 0}, {3, 0, 4}, {0.6f, 0, 0.8f}},
      {{2, 0, 2}, {2, 0, -3}, {0, 0, -1}},
      {{0, 3, 0}, {0, 0, 4}, {0, 0, 0.8f}},   // above the character: slower, still level
      {{0, -3, 0}, {4, 0, 0}, {0.8f, 0, 0}},  // below it alike
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.character.x << "," << c.character.z);
    launcher->Node()->SetPosition(c.turret);
    character.position = c.character;  // read at each shot
    launcher->DoShot(0, 0, 1, 1);
    Bullet* bullet = Flying().back();
    Steps(1);
    const Vec3 moved = bullet->Node()->Position() - c.turret;
    EXPECT_NEAR(Vec3::Distance(moved, c.velocity * 10.0f * STEP), 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Angle(bullet->Node()->Forward(), c.velocity), 0.0f, 1e-2f);
    bullet->Deactivate();
  }
  services->RemoveService<Gameplay::Entities::ICharacterInfo>();
}

}  // namespace
}  // namespace Corvane::Testing
