#include "EnemiesFixture.h"
#include "game/chunks/Chunk.h"
#include "game/gameplay/enemies/abilities/EnemySpawner.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Enemies::Enemy;
using Gameplay::Enemies::EnemySpawner;

class SpawnerTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    zone->y = 1.5f;
    chapter = world.CreateNode("Chapter");
    owner = MakeEnemy({}, false, chapter);
    owner->Node()->SetPosition({10, 4, 20});
    Engine::SceneNode* offset = world.CreateNode("SpawnPoint", owner->Node());
    offset->SetLocalPosition({2, 7, 3});
    spawner = owner->Node()->AddComponent<EnemySpawner>();
    spawner->SetSpawnEnemyPrefab(TemplateOf<Enemy>("Minion"));
    spawner->SetSpawnAfterSeconds(0.5f);
    spawner->SetSpawnXZPosition(offset);
    spawner->SetEnemyOwner(owner);
    spawner->Spawn.Subscribe([this](Enemy* e) { spawned.push_back(e); });
    Frames(1);
  }

  Engine::SceneNode* chapter = nullptr;
  Enemy* owner = nullptr;
  EnemySpawner* spawner = nullptr;
  std::vector<Engine::Ref<Enemy>> spawned;  // handles: a minion gone early fails, not crashes
};

TEST_F(SpawnerTest, InactiveOwnerNeverSpawnsAndItsTimerStands) {
  Frames(240);
  EXPECT_TRUE(spawned.empty());
  EXPECT_FLOAT_EQ(spawner->CurrentTime(), 0.0f);
}

TEST_F(SpawnerTest, ActiveOwnerSpawnsAtItsIntervalUntilItStops) {
  owner->Activate();
  Frames(55);
  EXPECT_TRUE(spawned.empty());
  Frames(10);
  EXPECT_EQ(spawned.size(), 1u);
  Frames(165);  // 230 frames in all: three intervals, not yet four
  EXPECT_EQ(spawned.size(), 3u);
  FixedDamage big(100);
  owner->HitDamage(big);  // a dead owner is inactive
  Frames(240);
  EXPECT_EQ(spawned.size(), 3u);
}

TEST_F(SpawnerTest, SpawnedEnemyStandsBesideTheSpawnerOnTheZoneHeightAtTheSceneRoot) {
  owner->Activate();
  Frames(65);
  ASSERT_EQ(spawned.size(), 1u);
  Engine::Ref<Enemy> enemy = spawned[0];
  ASSERT_TRUE(enemy);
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

TEST_F(EnemiesTest, SpawnerValidationFindsItsChunkAndOwner) {
  Engine::SceneNode* chunk = world.CreateNode("Chunk");
  chunk->AddComponent<ChunksSystem::Chunk>();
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
  EXPECT_EQ(outside->EnemyOwner(), nullptr);
}

}  // namespace
}  // namespace Corvane::Testing
