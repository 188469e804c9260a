/*
 * Exercises two death effects: a delayed blast that takes health from entities on a chosen layer,
 * and a push that throws physics bodies. The blast tests share Build, which must run first: it
 * makes the bomber, its detonator and three targets, and the tests then kill or destroy the
 * bomber, advance frames and read the targets' health. Targets start at 10 and the blast takes 4,
 * so 6 means one hit and 2 would mean two. The push tests place kinematic bodies around an enemy
 * and read their velocity.
 */
#include <cctype>

#include "EnemiesFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Body.h"
#include "engine/physics/SphereShape.h"
#include "game/gameplay/enemies/abilities/EnemyDetonatorOnDiedComponent.h"
#include "game/gameplay/enemies/abilities/Exploder.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Enemies::Enemy;
using Gameplay::Enemies::EnemyDetonatorOnDiedComponent;
using Gameplay::Enemies::Exploder;

// "mm:ss.fffff", the wall-clock stamp of a validation line.
bool IsStamp(const std::string& s) {
  // A '0' in the shape accepts any digit and other characters must match as they stand, so
  // 12:34.56789 passes and 1:34.56789 fails on its length.
  const std::string shape = "00:00.00000";
  if (s.size() != shape.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i]) return false;
  return true;
}

class DetonatorTest : public EnemiesTest {
 protected:
  // A kamikaze at (0, 0, 10), far ahead of the character, with a blast of radius 2 against the
  // character's layer, and three would-be victims.
  void Build(float delay, float destroyingTime = 5.0f) {
    EnemyParts parts;
    // The default of 5 s outlasts the frames each test runs, so the bomber's own removal can't set
    // off the blast unless a test passes a shorter time.
    parts.destroyingTime = destroyingTime;
    bomber = MakeEnemy(parts, false);
    bomber->Node()->SetPosition({0, 0, 10});
    Engine::World::BuildScope scope(world);  // the effect's settings are in before it is enabled
    auto* particleNode = world.CreateNode("Explosion", bomber->Node());
    explosion = particleNode->AddComponent<Engine::ParticleEmitter>();
    explosion->main.playOnCreate = false;
    detonator = bomber->Node()->AddComponent<EnemyDetonatorOnDiedComponent>();
    detonator->SetExplosionParticle(explosion.Get());
    detonator->SetRadius(2.0f);
    detonator->SetDamage(4.0f);
    detonator->SetLayerMask(Engine::LayerSet::Of(CHARACTER_LAYER));
    detonator->SetDelayForExplosionParticle(delay);
    scope.Commit();
    // Each target tests one limit. near is 1 unit away on the masked layer and gets hit; sameSide
    // is just as close but on another layer; far is on the right layer but 3.6 units away, beyond
    // the radius of 2.
    near = MakeTarget({1, 0, 10}, CHARACTER_LAYER);
    sameSide = MakeTarget({-1, 0, 10}, ENEMY_LAYER);
    far = MakeTarget({0, 0, 13.6f}, CHARACTER_LAYER);
    Frames(1);
  }
  float Health(const Engine::Ref<Enemy>& e) const { return e->Health()->Value(); }
  void Kill() {
    FixedDamage big(100);
    bomber->HitDamage(big);
  }

  // Handles across frames: a bomber or victim gone too early fails its test, not the run.
  Engine::Ref<Enemy> bomber;
  Engine::Ref<Engine::ParticleEmitter> explosion;
  Engine::Ref<EnemyDetonatorOnDiedComponent> detonator;
  Engine::Ref<Enemy> near;
  Engine::Ref<Enemy> sameSide;
  Engine::Ref<Enemy> far;
};

TEST_F(DetonatorTest, KilledFarFromTheCharacterExplodesAfterTheDelayWithinItsRadiusAndMask) {
  Build(0.3f);
  Kill();
  EXPECT_TRUE(detonator->IsWaitShowExplosion());
  // A delay of 0.3 s is 36 frames at 120 a second: 30 frames stop short of it, and the 12 below
  // bring the total to 42, or 0.35 s.
  Frames(30);  // 0.25 s
  EXPECT_FLOAT_EQ(Health(near), 10.0f);
  EXPECT_FALSE(explosion->IsPlaying());
  Frames(12);
  EXPECT_FLOAT_EQ(Health(near), 6.0f);
  EXPECT_FLOAT_EQ(Health(sameSide), 10.0f);
  EXPECT_FLOAT_EQ(Health(far), 10.0f);
  EXPECT_FALSE(detonator->IsWaitShowExplosion());
  // The effect outlives the enemy under the bullets root.
  EXPECT_EQ(explosion->Node()->Parent(), bulletsRoot);
  EXPECT_TRUE(explosion->IsPlaying());
  Frames(120);
  EXPECT_FLOAT_EQ(Health(near), 6.0f);  // one explosion per death
}

TEST_F(DetonatorTest, DestructionBeforeTheDelayExplodesAtOnce) {
  // The 0.1 s removal comes after 12 frames and the 1 s delay after 120. Damage seen by frame 16
  // can therefore come from the destruction alone.
  Build(1.0f, 0.1f);
  Kill();
  Frames(10);
  EXPECT_FLOAT_EQ(Health(near), 10.0f);
  Frames(6);  // the death removes the node 0.1 s on
  EXPECT_FLOAT_EQ(Health(near), 6.0f);
}

TEST_F(DetonatorTest, NegativeDelayWaitsForTheDestruction) {
  Build(-1.0f);
  Kill();
  // Two seconds pass with the bomber dead but still in the world, as its removal is due at 5 s; a
  // negative delay must not count as one already over.
  Frames(240);
  EXPECT_FLOAT_EQ(Health(near), 10.0f);
  world.Destroy(bomber->Node());
  Frames(1);
  EXPECT_FLOAT_EQ(Health(near), 6.0f);
}

TEST_F(DetonatorTest, DestructionWithoutDeathDoesNotExplode) {
  Build(0.1f);
  world.Destroy(bomber->Node());
  Frames(30);
  EXPECT_FLOAT_EQ(Health(near), 10.0f);
}

struct LineCase {
  // Bomber's z minus the character's z: 0.5 puts the character at z 9.5, and -3 puts it at 13,
  // with the bomber already past it.
  float aheadOfCharacter;
  bool dies;
};

class DetonatorLineTest : public DetonatorTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DetonatorLineTest, ReachingTheCharactersLineKillsWhateverTheHealth) {
  Build(0.05f);
  // Set after Build, whose frame ran with the character still far off at z -100. The 30 units
  // sideways show that the line is judged by z and not by distance.
  character->Node()->SetPosition({30, 0, 10 - GetParam().aheadOfCharacter});
  int died = 0;
  bomber->Died.Subscribe([&] { ++died; });
  Frames(6);  // at least two physics steps
  EXPECT_EQ(bomber->IsAlive(), true);  // death by the line leaves health alone
  if (!GetParam().dies) {
    EXPECT_EQ(died, 0);
    return;
  }
  EXPECT_GE(died, 2);  // once per step while it stays on the line
  // Each step pushes the explosion on, so it waits for the node to go.
  Frames(60);
  EXPECT_FLOAT_EQ(Health(near), 10.0f);
  Engine::Ref<Engine::ParticleEmitter> effect(explosion);
  const Engine::Vec3 lastPosition = bomber->Node()->Position();
  world.Destroy(bomber->Node());
  Frames(1);
  EXPECT_FLOAT_EQ(Health(near), 6.0f);
  // The effect left the enemy at its death, so the destruction does not take it along.
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(effect->Node()->Parent(), bulletsRoot);
  EXPECT_EQ(effect->Node()->Position(), lastPosition);
}

// The cases pin the limit: exactly 1 unit ahead still counts as reached, 1.05 does not.
INSTANTIATE_TEST_SUITE_P(Line, DetonatorLineTest,
                         ::testing::Values(LineCase{0.5f, true}, LineCase{1.0f, true}, LineCase{-3.0f, true},
                                           LineCase{1.05f, false}));

TEST_F(EnemiesTest, DetonatorValidationFillsItsEntityAndLogsIt) {
  Engine::CapturingLogSink log;
  Enemy* enemy = MakeEnemy({}, false);
  enemy->Node()->SetName("Kamikaze");
  auto* detonator = enemy->Node()->AddComponent<EnemyDetonatorOnDiedComponent>();
  detonator->OnCheckContent();
  EXPECT_EQ(detonator->EntityReference(), enemy);
  ASSERT_EQ(log.Count(Engine::LogLevel::Info, "has be setting"), 1);
  std::string line;
  for (const auto& e : log.Entries())
    if (e.message.find("has be setting") != std::string::npos) line = e.message;
  const std::string expected = "<color=#1B8BB5>entity has be setting for \"Kamikaze\"</color> ";
  // ASSERT rather than EXPECT, since the substr below throws if the line is shorter than the
  // expected prefix. The stamp changes from run to run, so it is checked by shape.
  ASSERT_EQ(line.substr(0, expected.size()), expected);
  EXPECT_TRUE(IsStamp(line.substr(expected.size()))) << line;
  detonator->OnCheckContent();  // a filled reference is left alone
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "has be setting"), 1);
}

class ExploderTest : public EnemiesTest {
 protected:
  static constexpr int DEBRIS_LAYER = 13;

  Engine::Body* Debris(const Engine::Vec3& at, int colliders, int layer = DEBRIS_LAYER) {
    Engine::SceneNode* node = world.CreateNode("Debris");
    node->SetLayer(layer);
    node->SetPosition(at);
    auto* body = node->AddComponent<Engine::Body>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    for (int i = 0; i < colliders; ++i) {
      Engine::SceneNode* part = world.CreateNode("Part", node);
      part->SetLayer(layer);
      part->AddComponent<Engine::SphereShape>(0.2f);
    }
    return body;
  }

  Exploder* MakeExploder(Enemy* enemy) {
    auto* exploder = enemy->Node()->AddComponent<Exploder>();
    exploder->SetEnemy(enemy);
    exploder->SetCenterExplosion(enemy->Node());
    exploder->SetForce(3.0f, 10.0f, 0.0f);
    exploder->SetLayerMask(Engine::LayerSet::Of(DEBRIS_LAYER));
    return exploder;
  }
};

TEST_F(ExploderTest, DeathThrowsEachBodyInRangeOnceAndWakesItFromKinematic) {
  Enemy* enemy = MakeEnemy({}, false);
  MakeExploder(enemy);
  Engine::Body* single = Debris({1, 0, 0}, 1);
  Engine::Body* twoParts = Debris({-1, 0, 0}, 2);
  // At 3.5 units, with spheres of radius 0.2, it comes no nearer than 3.3 to the centre.
  // otherLayer is 1 unit away and is left out by its layer.
  Engine::Body* outside = Debris({0, 0, 3.5f}, 1);
  Engine::Body* otherLayer = Debris({0, 1, 0}, 1, 0);
  Frames(1);
  FixedDamage big(100);
  enemy->HitDamage(big);
  EXPECT_FALSE(single->IsKinematic());
  EXPECT_GT(single->Velocity().x, 0.5f);
  // Two colliders in range, one push: both bodies fly equally fast.
  EXPECT_NEAR(twoParts->Velocity().x, -single->Velocity().x, 1e-3f);
  EXPECT_TRUE(outside->IsKinematic());
  EXPECT_TRUE(otherLayer->IsKinematic());
}

TEST_F(ExploderTest, ManualTriggerExplodesOnceAndClearsItself) {
  Enemy* enemy = MakeEnemy({}, false);
  Exploder* exploder = MakeExploder(enemy);
  Engine::Body* single = Debris({1, 0, 0}, 1);
  Frames(1);
  exploder->SetIsExposition(true);
  Frames(1);
  const float speed = single->Velocity().x;
  EXPECT_GT(speed, 0.5f);
  // Back at rest, the body would move again in the next frame if the trigger had not cleared
  // itself.
  single->SetVelocity({});
  Frames(1);
  EXPECT_TRUE(enemy->IsAlive());
  EXPECT_LT(std::abs(single->Velocity().x), 1e-4f);
}

}  // namespace
}  // namespace Corvane::Testing
