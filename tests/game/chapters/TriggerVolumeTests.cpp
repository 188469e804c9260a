/*
 * Places enemies, bullets and a character in or around one box volume and checks what each kind of
 * trigger does when they enter, stay or leave. The fixture builds the volume and keeps its
 * collider in a shared field, because some volumes must be handed it afterwards. Contacts are
 * found only during a physics step, so a test first steps with the bodies at their starting
 * places, then moves the nodes and steps again. Results are read through counters on events and
 * through references that turn false once their object is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChaptersTestSupport.h"
#include "engine/physics/BoxShape.h"
#include "game/gameplay/character/Character.h"
#include "game/gameplay/enemies/motion/EnemyMotionControllerBase.h"
#include "game/gameplay/shooting/bullets/Bullet.h"
#include "game/gameplay/triggers/BulletsDestructor.h"
#include "game/gameplay/triggers/EnemiesActivator.h"
#include "game/gameplay/triggers/EnemyActivator.h"
#include "game/gameplay/triggers/EnemyDeactivator.h"
#include "game/gameplay/triggers/EnemyShredder.h"

namespace Corvane::Gameplay::Triggers {
namespace {

using Engine::SceneNode;
using Engine::Vec3;
using Gameplay::Enemies::Enemy;

// Records the order in which motions were started.
class RecordingMotion : public Enemies::EnemyMotionControllerBase {
 public:
  // Borrowed from the test and shared by its motions, so one list shows the order across objects.
  // It must be set before StartMotion, which uses it unchecked.
  std::vector<std::string>* starts = nullptr;
  void StartMotion() override {
    // The base start runs first, so a name is recorded only after that start has returned.
    EnemyMotionControllerBase::StartMotion();
    starts->push_back(Node()->Name());
  }
};

class TriggerVolumeTest : public LevelSystem::Testing::ChapterTest {
 protected:
  // Exactly one physics step per call.
  void PhysicsStep(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(world.GetTime().fixedDeltaTime);
  }
  // A trigger box spanning z 0..10 (x and y -5..5).
  template <class V>
  V* MakeVolume() {
    SceneNode* node = world.CreateNode("Volume");
    // The centre at z 5 with a depth of 10 gives 5 - 5 = 0 to 5 + 5 = 10.
    node->SetPosition({0, 0, 5});
    // Kept for the tests whose volume needs its collider passed in. A second volume would replace
    // it here.
    volumeCollider = node->AddComponent<Engine::BoxShape>(Vec3(10, 10, 10));
    volumeCollider->SetIsTrigger(true);
    return node->AddComponent<V>();
  }
  // An enemy with a unit box on its own node, already past its first frame.
  Enemy* MakeBodyEnemy(const std::string& name, const Vec3& position) {
    Enemy* enemy = MakeEnemy(name);
    enemy->Node()->SetPosition(position);
    // Added after the move, so the box never exists at the place where the enemy was made.
    enemy->Node()->AddComponent<Engine::BoxShape>(Vec3::One());
    return enemy;
  }
  // Counts the deactivations an entity goes through.
  static std::shared_ptr<int> CountDeactivations(Entities::Entity* entity) {
    // The handler holds its own share of the counter, so the count stays readable after the entity
    // is gone.
    auto count = std::make_shared<int>(0);
    entity->ChangeStateIsActive.Subscribe([count](bool active) {
      // Activations are skipped, so a test can switch the entity back on between steps without
      // changing the count.
      if (!active) ++*count;
    });
    return count;
  }

  Engine::BoxShape* volumeCollider = nullptr;
};

TEST_F(TriggerVolumeTest, EnemyActivatorWakesOnlyAnEnemyOnTheEnteringCollidersOwnNode) {
  MakeVolume<EnemyActivator>();
  Enemy* direct = MakeBodyEnemy("Direct", {0, 0, -5});
  // Its collider sits on a child node: the volume does not look up the tree.
  Enemy* indirect = MakeEnemy("Indirect");
  SceneNode* part = world.CreateNode("Part", indirect->Node());
  part->AddComponent<Engine::BoxShape>(Vec3::One());
  indirect->Node()->SetPosition({2, 0, -5});
  // Both boxes end at z -4.5 here, outside the volume, so the next step is a real entry.
  PhysicsStep();

  direct->Node()->SetPosition({0, 0, 5});
  indirect->Node()->SetPosition({2, 0, 5});
  PhysicsStep();
  EXPECT_TRUE(direct->IsActive());
  EXPECT_FALSE(indirect->IsActive());
}

struct DeactivatorCase {
  const char* name;
  Vec3 position;  // of a unit box touching the volume spanning z 0..10
  int deactivationsPerStep;
};

class EnemyDeactivatorTest : public TriggerVolumeTest, public ::testing::WithParamInterface<DeactivatorCase> {};

// Only the low corner decides. At z -0.2 the unit box spans -0.7 to 0.3: it still touches the
// volume, but its low corner is out. At z 10.2 it spans 9.7 to 10.7, so the low corner is in and
// the enemy stays active.
TEST_P(EnemyDeactivatorTest, DeactivatesOnEveryStepOnceTheLowCornerIsOutside) {
  const DeactivatorCase& c = GetParam();
  MakeVolume<EnemyDeactivator>()->SetCollider(volumeCollider);
  Enemy* enemy = MakeBodyEnemy("Enemy", c.position);
  const auto deactivations = CountDeactivations(enemy);
  PhysicsStep();  // the enter; stays come from the next step on
  for (int step = 1; step <= 3; ++step) {
    // Each step starts with an active enemy, so a repeated deactivation shows as a new change: the
    // count goes 1, 2, 3, or stays at 0.
    enemy->Activate();
    PhysicsStep();
    EXPECT_EQ(*deactivations, step * c.deactivationsPerStep) << "after stay " << step;
  }
  EXPECT_EQ(enemy->IsActive(), c.deactivationsPerStep == 0);
}

INSTANTIATE_TEST_SUITE_P(Corners, EnemyDeactivatorTest,
                         ::testing::Values(DeactivatorCase{"Inside", {0, 0, 5}, 0},
                                           DeactivatorCase{"OutOnTheHighSideOnly", {4.8f, 4.8f, 10.2f}, 0},
                                           DeactivatorCase{"LowCornerOutInZ", {0, 0, -0.2f}, 1},
                                           DeactivatorCase{"LowCornerOutInX", {-5.2f, 0, 5}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerVolumeTest, EnemyShredderDestroysALeavingEnemyWithoutDeactivatingIt) {
  MakeVolume<EnemyShredder>();
  Enemy* enemy = MakeBodyEnemy("Enemy", {0, 0, 5});
  enemy->Activate();
  const auto deactivations = CountDeactivations(enemy);
  const LevelSystem::EnemyRef ref(enemy);
  // The enter and a stay must both leave the enemy alive; only the exit may destroy it.
  PhysicsStep(2);
  EXPECT_TRUE(ref);

  enemy->Node()->SetPosition({0, 0, 20});
  PhysicsStep();
  EXPECT_FALSE(ref);
  // The counter can still be read although the enemy that fed it no longer exists.
  EXPECT_EQ(*deactivations, 0);
}

TEST_F(TriggerVolumeTest, BulletsDestructorSwitchesALeavingBulletOffWithoutDestroyingIt) {
  MakeVolume<BulletsDestructor>();
  SceneNode* node = world.CreateNode("Bullet");
  node->SetPosition({0, 0, 5});
  auto* collider = node->AddComponent<Engine::BoxShape>(Vec3(0.2f, 0.2f, 0.2f));
  collider->SetIsTrigger(true);
  auto* bullet = node->AddComponent<Shooting::Bullets::Bullet>();
  int deactivated = 0;
  bullet->Deactivated.Subscribe([&deactivated](Shooting::Bullets::Bullet*) { ++deactivated; });
  // An enemy leaving the same volume is not this volume's business.
  Enemy* enemy = MakeBodyEnemy("Enemy", {2, 0, 5});
  // Taken before the exit, so destruction can be detected without touching a raw pointer.
  const Engine::Ref<SceneNode> bulletNode(node);
  const LevelSystem::EnemyRef enemyRef(enemy);
  PhysicsStep(2);

  node->SetPosition({0, 0, 20});
  enemy->Node()->SetPosition({2, 0, 20});
  // The second step shows that one exit gives one deactivation and is not reported again.
  PhysicsStep(2);
  EXPECT_EQ(deactivated, 1);
  // Stops the test before the raw node pointer is used if the bullet was destroyed after all.
  ASSERT_TRUE(bulletNode);
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_TRUE(enemyRef);
}

TEST_F(TriggerVolumeTest, EnemiesActivatorStartsItsMotionsInOrderForTheFirstCharacterOnly) {
  auto* activator = MakeVolume<EnemiesActivator>();
  std::vector<std::string> starts;
  std::vector<Engine::Ref<Enemies::EnemyMotionControllerBase>> motions;
  // The list order is the reverse of the alphabetical one, so sorting by name would be caught.
  for (const char* name : {"Second", "First"}) {
    auto* motion = world.CreateNode(name)->AddComponent<RecordingMotion>();
    motion->starts = &starts;
    motions.emplace_back(motion);
  }
  activator->SetEnemies(motions);
  activator->SetTriggerCollider(volumeCollider);

  // An enemy is not the character.
  Enemy* enemy = MakeBodyEnemy("Enemy", {0, 0, 5});
  PhysicsStep(2);
  EXPECT_TRUE(starts.empty());
  // Removed so that the character is the only body left to set the volume off.
  world.Destroy(enemy->Node());

  SceneNode* character;
  {
    // Only its presence matters: switched off, it runs none of its own hooks.
    Engine::World::BuildScope scope(world);
    character = world.CreateNode("Character");
    character->SetPosition({0, 0, -5});
    character->AddComponent<Engine::BoxShape>(Vec3::One());
    character->AddComponent<Characters::Character>()->SetEnabled(false);
    scope.Commit();
  }
  PhysicsStep();
  character->SetPosition({0, 0, 5});
  PhysicsStep();
  EXPECT_THAT(starts, ::testing::ElementsAre("Second", "First"));
  // Starting the motions also switches the volume's collider off, which is why the second visit
  // below adds no names.
  EXPECT_FALSE(volumeCollider->Enabled());

  character->SetPosition({0, 0, -5});
  PhysicsStep();
  character->SetPosition({0, 0, 5});
  PhysicsStep();
  EXPECT_EQ(starts.size(), 2u) << "a spent volume starts nothing";
}

}  // namespace
}  // namespace Corvane::Gameplay::Triggers
