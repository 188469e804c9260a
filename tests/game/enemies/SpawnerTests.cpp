/*
 * Checks spawners that release an enemy at a fixed interval while their owner is active, taking it
 * from a stock made ahead or making it on the spot. SpawnerTest builds an owner with a half-second
 * spawner and collects what the Spawn event reports; PreparedSpawnerTest adds a stock of two. The
 * last tests follow a prepared enemy through a chapter's list and check what validation fills in.
 * Times are counted in frames, 120 to a second.
 */
#include "EnemiesFixture.h"
#include "game/chunks/Chunk.h"
#include "game/gameplay/enemies/abilities/EnemySpawner.h"
#include "game/gameplay/levels/Chapter.h"
#include "game/gameplay/levels/Wave.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Enemies::Enemy;
using Gameplay::Enemies::EnemySpawner;

class SpawnerTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    // Differs from the owner's height of 4 and the offset's 7, so a test can tell which of them a
    // spawned enemy stands on.
    zone->y = 1.5f;
    chapter = world.CreateNode("Chapter");
    owner = MakeEnemy({}, false, chapter);
    owner->Node()->SetPosition({10, 4, 20});
    Engine::SceneNode* offset = world.CreateNode("SpawnPoint", owner->Node());
    // Added to the owner's position this gives x = 10 + 2 = 12 and z = 20 + 3 = 23.
    offset->SetLocalPosition({2, 7, 3});
    spawner = owner->Node()->AddComponent<EnemySpawner>();
    spawner->SetSpawnEnemyPrefab(TemplateOf<Enemy>("Minion"));
    spawner->SetSpawnAfterSeconds(0.5f);
    spawner->SetSpawnXZPosition(offset);
    spawner->SetEnemyOwner(owner);
    spawner->Spawn.Subscribe([this](Enemy* e) { spawned.push_back(e); });
    // The owner is still inactive during this frame, so the spawn timer stays at 0 and the tests
    // count from Activate.
    Frames(1);
  }

  Engine::SceneNode* chapter = nullptr;
  Enemy* owner = nullptr;
  EnemySpawner* spawner = nullptr;
  std::vector<Engine::Ref<Enemy>> spawned;  // handles: a minion gone early fails, not crashes
};

TEST_F(SpawnerTest, InactiveOwnerNeverSpawnsAndItsTimerStands) {
  // Two seconds would hold four intervals if the timer ran.
  Frames(240);
  EXPECT_TRUE(spawned.empty());
  EXPECT_FLOAT_EQ(spawner->CurrentTime(), 0.0f);
}

TEST_F(SpawnerTest, ActiveOwnerSpawnsAtItsIntervalUntilItStops) {
  owner->Activate();
  // 55 frames are 0.46 s, just short of the interval; the next 10 bring it to 0.54 s.
  Frames(55);
  EXPECT_TRUE(spawned.empty());
  Frames(10);
  EXPECT_EQ(spawned.size(), 1u);
  Frames(165);  // 230 frames in all: three intervals, not yet four
  EXPECT_EQ(spawned.size(), 3u);
  FixedDamage big(100);
  owner->HitDamage(big);  // a dead owner is inactive
  // Another two seconds, enough for four more enemies had death not stopped the spawner.
  Frames(240);
  EXPECT_EQ(spawned.size(), 3u);
}

TEST_F(SpawnerTest, SpawnedEnemyStandsBesideTheSpawnerOnTheZoneHeightAtTheSceneRoot) {
  owner->Activate();
  Frames(65);
  ASSERT_EQ(spawned.size(), 1u);
  Engine::Ref<Enemy> enemy = spawned[0];
  ASSERT_TRUE(enemy);
  // The owner sits under the chapter, but what it spawns does not.
  EXPECT_EQ(enemy->Node()->Parent(), nullptr);
  EXPECT_FALSE(enemy->Node()->IsChildOf(chapter));
  const Engine::Vec3 p = enemy->Node()->Position();
  EXPECT_FLOAT_EQ(p.x, 12.0f);  // spawn offset x + spawner x; the offset's y is ignored
  EXPECT_FLOAT_EQ(p.y, 1.5f);
  EXPECT_FLOAT_EQ(p.z, 23.0f);
  // The spawner switched the spawn effect off before the enemy was enabled.
  EXPECT_FALSE(enemy->IsSpawning());
  EXPECT_FALSE(enemy->Node()->Find("SpawnEffect")->GetComponent<Engine::ParticleEmitter>()->IsPlaying());
  EXPECT_TRUE(enemy->ModelRoot()->ActiveSelf());
  EXPECT_FALSE(enemy->IsActive());
}

// A spawner with a stock of two enemies made ahead.
class PreparedSpawnerTest : public SpawnerTest {
 protected:
  // The count is set after the spawner's first frame, so the stock has to be asked for by hand.
  // When the count is set inside the BuildScope, as in the chapter test below, the stock is there
  // after Commit.
  void SetUp() override {
    SpawnerTest::SetUp();
    spawner->SetPreparedCount(2);
    spawner->PrepareEnemies();
    // Expected to add nothing: the stock stays at 2 instead of growing to 4.
    spawner->PrepareEnemies();  // once only
    // Copied, because a test still asks about these enemies after the spawner that listed them has
    // been destroyed.
    for (const Engine::Ref<Enemy>& enemy : spawner->PreparedEnemies()) prepared.push_back(enemy);
  }
  std::vector<Engine::Ref<Enemy>> prepared;
};

TEST_F(PreparedSpawnerTest, PreparedEnemiesWaitSwitchedOffUntouchedAtTheSceneRoot) {
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_EQ(spawner->WaitingCount(), 2);
  for (const Engine::Ref<Enemy>& enemy : prepared) {
    ASSERT_TRUE(enemy);
    EXPECT_FALSE(enemy->Node()->ActiveSelf());
    EXPECT_EQ(enemy->Node()->Parent(), nullptr);
    EXPECT_FALSE(enemy->IsSpawning());
    EXPECT_EQ(enemy->Health(), nullptr) << "a waiting enemy has not had its first frame";
  }
}

TEST_F(PreparedSpawnerTest, SpawnsSwitchOnThePreparedEnemiesFreshThenMakeNewOnes) {
  owner->Activate();
  Frames(65);
  ASSERT_EQ(spawned.size(), 1u);
  // The stock is used in the order it was made.
  EXPECT_EQ(spawned[0].Get(), prepared[0].Get());
  Enemy* first = spawned[0].Get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Node()->ActiveSelf());
  EXPECT_EQ(first->Node()->SiblingIndex(), static_cast<int>(world.Roots().size()) - 1)
      << "last at the top of the scene, where a new instance would be";
  const Engine::Vec3 p = first->Node()->Position();
  EXPECT_FLOAT_EQ(p.x, 12.0f);
  EXPECT_FLOAT_EQ(p.y, 1.5f);
  EXPECT_FLOAT_EQ(p.z, 23.0f);
  ASSERT_NE(first->Health(), nullptr);
  EXPECT_TRUE(first->IsAlive());
  EXPECT_FLOAT_EQ(first->Health()->Value(), first->Health()->InitialValue());
  EXPECT_FALSE(first->IsActive()) << "a trigger volume switches it on, as any spawned enemy";
  EXPECT_FALSE(SpawnEffect(first)->IsPlaying());
  EXPECT_TRUE(first->ModelRoot()->ActiveSelf());

  // A hit on the first leaves the second untouched: each is an instance of its own.
  FixedDamage hit(3);
  first->HitDamage(hit);
  // 185 frames in all, 1.54 s, just past the third interval at 1.5 s.
  Frames(120);
  ASSERT_EQ(spawned.size(), 3u);
  EXPECT_EQ(spawned[1].Get(), prepared[1].Get());
  ASSERT_TRUE(spawned[1]);
  EXPECT_FLOAT_EQ(spawned[1]->Health()->Value(), spawned[1]->Health()->InitialValue());
  // The stock is used up: the third is made as it spawns, in the same state.
  EXPECT_EQ(spawner->WaitingCount(), 0);
  ASSERT_TRUE(spawned[2]);
  EXPECT_NE(spawned[2].Get(), prepared[0].Get());
  EXPECT_NE(spawned[2].Get(), prepared[1].Get());
  EXPECT_FALSE(spawned[2]->IsSpawning());
  EXPECT_FLOAT_EQ(spawned[2]->Health()->Value(), spawned[2]->Health()->InitialValue());
}

TEST_F(PreparedSpawnerTest, WaitingEnemiesGoWithTheSpawnerAndSpawnedOnesStay) {
  owner->Activate();
  Frames(65);
  ASSERT_EQ(spawned.size(), 1u);
  // Waiting enemies stand at the scene root, not under the owner, so removing the owner's node
  // does not take them along by itself; the spawner has to remove them. It must leave alone those
  // it has already let go.
  world.Destroy(owner->Node());
  Frames(1);
  EXPECT_FALSE(prepared[1]) << "still waiting: gone with its spawner";
  EXPECT_TRUE(spawned[0]) << "spawned: the chapter's to remove";
}

// A chapter watches its spawner's prepared enemies as it is created: one spawned later is
// listed, and its death takes it off the list.
TEST_F(EnemiesTest, ChapterCountsAPreparedEnemyOnceItSpawnsAndLetsItGoWhenItDies) {
  zone->y = 0.0f;
  using Gameplay::LevelSystem::Chapter;
  using Gameplay::LevelSystem::Wave;
  using Gameplay::LevelSystem::WaveData;
  Chapter* chapter = nullptr;
  Enemy* tower = nullptr;
  EnemySpawner* spawner = nullptr;
  {
    // One scope holds the chapter, the wave and the spawner, so the prepared count is already set
    // when the chapter is created and looks for prepared enemies.
    Engine::World::BuildScope scope(world);
    Engine::SceneNode* node = world.CreateNode("Chapter");
    chapter = node->AddComponent<Chapter>();
    chapter->SetBounds({-4, 0, 0}, {4, 0, 18});
    Engine::SceneNode* waveNode = world.CreateNode("Wave", node);
    tower = MakeEnemy({}, false, waveNode);
    Engine::SceneNode* point = world.CreateNode("SpawnPoint", tower->Node());
    spawner = tower->Node()->AddComponent<EnemySpawner>();
    spawner->SetSpawnEnemyPrefab(TemplateOf<Enemy>("Minion"));
    spawner->SetSpawnAfterSeconds(0.5f);
    spawner->SetSpawnXZPosition(point);
    spawner->SetEnemyOwner(tower);
    spawner->SetPreparedCount(1);
    auto* wave = waveNode->AddComponent<Wave>();
    // Checked from the inside out: first the wave, then the chapter that is given it.
    wave->OnCheckContent();
    chapter->SetWavesData({WaveData(wave)});
    chapter->OnCheckContent();
    scope.Commit();
  }
  ASSERT_EQ(spawner->PreparedEnemies().size(), 1u);
  const Engine::Ref<Enemy> waiting = spawner->PreparedEnemies()[0];
  ASSERT_TRUE(waiting);
  EXPECT_EQ(chapter->AllEnemies().size(), 1u) << "the tower only: a waiting enemy is not the chapter's yet";
  Frames(1);
  tower->Activate();
  Frames(65);
  ASSERT_EQ(spawner->WaitingCount(), 0);
  ASSERT_EQ(chapter->AllEnemies().size(), 2u);
  // The enemy listed is the very one that was waiting, placed after the tower.
  EXPECT_EQ(chapter->AllEnemies()[1].Get(), waiting.Get());

  Frames(1);
  FixedDamage lethal(1000);
  waiting->HitDamage(lethal);
  // No frame runs between the hit and this check, so the dead enemy must leave the list during the
  // hit itself.
  ASSERT_EQ(chapter->AllEnemies().size(), 1u);
  EXPECT_EQ(chapter->AllEnemies()[0].Get(), tower);
}

TEST_F(EnemiesTest, SpawnerValidationFindsItsChunkAndOwner) {
  Engine::SceneNode* chunk = world.CreateNode("Chunk");
  chunk->AddComponent<ChunksSystem::Chunk>();
  // The group puts a level between the tower and the chunk, so the search has to climb past the
  // direct parent.
  Engine::SceneNode* group = world.CreateNode("Group", chunk);
  Enemy* tower = MakeEnemy({}, false, group);
  auto* spawner = tower->Node()->AddComponent<EnemySpawner>();
  spawner->OnCheckContent();
  EXPECT_EQ(spawner->ChunkRoot(), chunk);
  EXPECT_EQ(spawner->EnemyOwner(), tower);

  Enemy* loose = MakeEnemy({}, false);
  auto* outside = loose->Node()->AddComponent<EnemySpawner>();
  outside->OnCheckContent();
  EXPECT_EQ(outside->ChunkRoot(), nullptr);
  // The node does carry an Enemy, yet without a chunk above it no owner is filled in.
  EXPECT_EQ(outside->EnemyOwner(), nullptr);
}

}  // namespace
}  // namespace Corvane::Testing
