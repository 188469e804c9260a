/*
 * Follows an enemy through its life: starting health, the delayed appearance of its model, hits,
 * death and removal, and the animation triggers set along the way. The tests build an enemy from
 * EnemyParts, act on it through its public calls and read the result from its events, health,
 * model node or animator. Timed checks count 120 frames to the second. Health and Died are
 * separate: a lethal hit empties the first and raises the second, while a detonation raises Died
 * and leaves health as it was.
 */
#include <string>
#include <vector>

#include "EnemiesFixture.h"
#include "engine/core/Log.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Enemies::Enemy;

struct HealthCase {
  float authored;
  float expected;
};

class EnemyHealthTest : public EnemiesTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(EnemyHealthTest, StartsWithAuthoredHealthOrTwentyForZero) {
  EnemyParts parts;
  parts.health = GetParam().authored;
  Enemy* enemy = MakeEnemy(parts);
  ASSERT_NE(enemy->Health(), nullptr);
  EXPECT_FLOAT_EQ(enemy->Health()->Value(), GetParam().expected);
  EXPECT_FLOAT_EQ(enemy->Health()->InitialValue(), GetParam().expected);
  EXPECT_TRUE(enemy->IsAlive());
}

// 0.5 next to 0 shows that just a zero is replaced by 20, and that small or fractional health is
// kept.
INSTANTIATE_TEST_SUITE_P(Health, EnemyHealthTest,
                         ::testing::Values(HealthCase{0.0f, 20.0f}, HealthCase{35.0f, 35.0f}, HealthCase{0.5f, 0.5f}));

TEST_F(EnemiesTest, SpawningEnemyHidesItsModelUntilThePastSpawnTime) {
  EnemyParts parts;
  parts.spawning = true;
  parts.delayEnableModel = 0.1f;
  // Built without a first frame, so the world's clock still reads the creation time that spawnTime
  // is compared with.
  Enemy* enemy = MakeEnemy(parts, false);
  EXPECT_TRUE(enemy->IsSpawning());
  EXPECT_TRUE(SpawnEffect(enemy)->IsPlaying());
  const float spawnTime = enemy->SpawnTime();
  EXPECT_NEAR(spawnTime, static_cast<float>(world.GetTime().gameTime) + 0.1f, 1e-5f);
  Frames(1);
  EXPECT_FALSE(enemy->ModelRoot()->ActiveSelf());
  // Step exactly onto the spawn time: still hidden, since the time must be past it.
  while (world.GetTime().gameTime + FRAME < spawnTime - 1e-4) {
    Frames(1);
    EXPECT_FALSE(enemy->ModelRoot()->ActiveSelf());
  }
  // The loop stops when another full frame would reach the spawn time. For 0.1 s that is after 11
  // frames of 1/120 s, which leaves about 0.0083 s. The 1e-4 margin keeps rounding from carrying
  // the loop over the mark.
  const float remaining = spawnTime - static_cast<float>(world.GetTime().gameTime);
  Frames(1, remaining);
  EXPECT_FALSE(enemy->IsSpawnModel());
  Frames(1);
  EXPECT_TRUE(enemy->ModelRoot()->ActiveSelf());
  EXPECT_TRUE(enemy->IsSpawnModel());
}

TEST_F(EnemiesTest, ReenablingASpawnedEnemyReplaysTheEffectButKeepsTheModelShown) {
  EnemyParts parts;
  parts.spawning = true;
  parts.delayEnableModel = 0.05f;
  Enemy* enemy = MakeEnemy(parts);
  Frames(12);
  ASSERT_TRUE(enemy->ModelRoot()->ActiveSelf());
  // Cleared by hand, so that if IsPlaying is true below, re-enabling has started the effect again.
  SpawnEffect(enemy)->Stop(true, Engine::ParticleStopMode::StopAndClear);
  enemy->Node()->SetActive(false);
  enemy->Node()->SetActive(true);
  EXPECT_TRUE(SpawnEffect(enemy)->IsPlaying());
  // One frame is far less than the 0.05 s delay: if the wait had begun anew, the model would be
  // hidden here.
  Frames(1);
  EXPECT_TRUE(enemy->ModelRoot()->ActiveSelf());
}

TEST_F(EnemiesTest, DisabledSpawningShowsTheModelAtOnceWithoutEffect) {
  EnemyParts parts;
  parts.spawning = true;
  parts.delayEnableModel = 5.0f;
  // The outer scope keeps the enemy asleep after MakeEnemy returns, so DisableSpawning comes
  // before it wakes and could start the effect. With a delay of 5 s, a model shown after one frame
  // can't be the result of waiting.
  Engine::World::BuildScope scope(world);
  Enemy* enemy = MakeEnemy(parts, false);
  enemy->DisableSpawning();
  scope.Commit();
  Frames(1);
  EXPECT_FALSE(enemy->IsSpawning());
  EXPECT_FALSE(SpawnEffect(enemy)->IsPlaying());
  EXPECT_TRUE(enemy->ModelRoot()->ActiveSelf());
  EXPECT_TRUE(enemy->IsSpawnModel());
}

TEST_F(EnemiesTest, KillingHitRaisesHitAndDiedOnceAndStartsNoBounce) {
  Enemy* enemy = MakeEnemy();
  enemy->Activate();
  std::vector<std::string> events;
  enemy->Hit.Subscribe([&] { events.push_back("hit"); });
  enemy->Died.Subscribe([&] { events.push_back("died"); });
  FixedDamage big(50);
  enemy->HitDamage(big);
  enemy->HitDamage(big);  // a dead enemy still reports the hit, nothing else
  // The first blow of 50 on 10 health raises Died from within the damage handling, before Hit; the
  // second adds a Hit alone.
  EXPECT_EQ(events, (std::vector<std::string>{"died", "hit", "hit"}));
  EXPECT_FALSE(enemy->IsAlive());
  EXPECT_FALSE(enemy->IsActive());
  EXPECT_FALSE(enemy->Node()->GetComponent<Gameplay::Enemies::EnemyView>()->IsBouncing());
  EXPECT_EQ(enemy->ModelRoot()->LocalScale(), Engine::Vec3(1, 2, 3));
}

TEST_F(EnemiesTest, InvincibleOrInactiveEnemyHitRaisesHitAndBounces) {
  Enemy* enemy = MakeEnemy();
  enemy->SetInvincible(true);
  int hits = 0;
  enemy->Hit.Subscribe([&] { ++hits; });
  FixedDamage hit(4);
  enemy->HitDamage(hit);
  EXPECT_EQ(hits, 1);
  EXPECT_FLOAT_EQ(enemy->Health()->Value(), 10.0f);
  EXPECT_TRUE(enemy->Node()->GetComponent<Gameplay::Enemies::EnemyView>()->IsBouncing());

  enemy->SetInvincible(false);
  enemy->HitDamage(hit);  // not active: damage is taken all the same
  EXPECT_FLOAT_EQ(enemy->Health()->Value(), 6.0f);
}

struct DeathCase {
  // Becomes the end of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* name;
  bool animator;
  bool notDestroyAfterDied;
  bool removed;
};

class EnemyDeathTest : public EnemiesTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(EnemyDeathTest, RemovalAfterDestroyingTime) {
  EnemyParts parts;
  parts.animator = GetParam().animator;
  parts.notDestroyAfterDied = GetParam().notDestroyAfterDied;
  parts.destroyingTime = 0.5f;
  Enemy* enemy = MakeEnemy(parts);
  Engine::Ref<Engine::SceneNode> node(enemy->Node());
  FixedDamage big(100);
  enemy->HitDamage(big);
  // 0.5 s is 60 frames: 54 stop before it and the 12 below pass it, at 66 or 0.55 s.
  Frames(54);  // 0.45 s
  EXPECT_TRUE(node);
  Frames(12);
  EXPECT_EQ(!node, GetParam().removed);
}

// The last case stays although nothing asked to keep it: timed removal after death needs an
// animator.
INSTANTIATE_TEST_SUITE_P(Death, EnemyDeathTest,
                         ::testing::Values(DeathCase{"WithAnimator", true, false, true},
                                           DeathCase{"KeptByTemplate", true, true, false},
                                           DeathCase{"WithoutAnimator", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemiesTest, DeathPlaysDieAndSwitchesColliderAndBarOffWhenAsked) {
  EnemyParts parts;
  parts.disableColliderAfterDied = true;
  parts.disableHealthAfterDied = true;
  Enemy* enemy = MakeEnemy(parts);
  Engine::Animator* animator = AnimatorOf(enemy);
  // Set beforehand so that the check below proves death clears it.
  animator->SetTrigger("Attack");
  FixedDamage big(100);
  enemy->HitDamage(big);
  EXPECT_TRUE(animator->GetBool("Die"));
  EXPECT_FALSE(animator->GetBool("Attack"));
  EXPECT_FALSE(enemy->MainCollider()->Enabled());
  EXPECT_FALSE(enemy->HpView()->Node()->ActiveSelf());

  Enemy* plain = MakeEnemy();
  plain->HitDamage(big);
  EXPECT_TRUE(plain->MainCollider()->Enabled());
  EXPECT_TRUE(plain->HpView()->Node()->ActiveSelf());
}

TEST_F(EnemiesTest, DetonationKillsWhateverTheHealthAndMayRepeat) {
  Enemy* enemy = MakeEnemy();
  enemy->Activate();
  int died = 0;
  enemy->Died.Subscribe([&] { ++died; });
  enemy->DetonationStarted();
  enemy->OnDied();
  // Each call raises Died anew, so a subscriber may hear it more than once for one enemy, as
  // DetonatorLineTest expects.
  EXPECT_EQ(died, 2);
  EXPECT_FALSE(enemy->IsActive());
  EXPECT_FLOAT_EQ(enemy->Health()->Value(), 10.0f);
}

struct TriggerCase {
  const char* name;
  void (Gameplay::Enemies::AnimationController::*call)();
  const char* cleared;
  const char* set;
};

class AnimationControllerTest : public EnemiesTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(AnimationControllerTest, EachCallClearsTheTriggerItReplaces) {
  Enemy* enemy = MakeEnemy();
  Engine::Animator* animator = AnimatorOf(enemy);
  // Without this the cleared trigger would be false from the start and its check would prove
  // nothing.
  animator->SetTrigger(GetParam().cleared);
  (enemy->AnimationController()->*GetParam().call)();
  EXPECT_FALSE(animator->GetBool(GetParam().cleared));
  EXPECT_TRUE(animator->GetBool(GetParam().set));
}

INSTANTIATE_TEST_SUITE_P(Triggers, AnimationControllerTest,
                         ::testing::Values(TriggerCase{"Walk", &Gameplay::Enemies::AnimationController::Walk, "Idle", "Walk"},
                                           TriggerCase{"Idle", &Gameplay::Enemies::AnimationController::Idle, "Walk", "Idle"},
                                           TriggerCase{"Attack", &Gameplay::Enemies::AnimationController::Attack, "Idle", "Attack"},
                                           TriggerCase{"Death", &Gameplay::Enemies::AnimationController::Death, "Attack", "Die"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemiesTest, EnemyWithoutAnimatorIgnoresAnimationCalls) {
  EnemyParts parts;
  parts.animator = false;
  Enemy* enemy = MakeEnemy(parts);
  EXPECT_FALSE(enemy->AnimationController()->HasAnimator());
  enemy->PlayAttack();
  enemy->AnimationController()->Walk();
  enemy->AnimationController()->Death();
  EXPECT_TRUE(enemy->IsAlive());
}

TEST_F(EnemiesTest, ShootersPlayTheAttackThroughTheEnemy) {
  Enemy* enemy = MakeEnemy();
  // Goes through the interface alone, so a caller needs no knowledge of Enemy; the call still ends
  // as a trigger on its animator.
  Gameplay::Components::IAttackAnimation* attack = enemy;
  attack->PlayAttack();
  EXPECT_TRUE(AnimatorOf(enemy)->GetBool("Attack"));
}

}  // namespace
}  // namespace Corvane::Testing
