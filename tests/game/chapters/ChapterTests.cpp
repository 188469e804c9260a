/*
 * Puts chapters together in code, steps the world frame by frame and checks when waves open, when
 * a chapter completes and what it destroys on going away. A chapter is configured inside a build
 * scope, and its first wave opens when that scope commits, before a frame runs. Later waves,
 * completion and queued destruction are settled by frames, so tests act, step, then look. Kills
 * come after at least one frame, because an enemy gets its health on its first. The chapter's
 * enemy list is the shared state: deaths, spawns and removals edit it, while towers are checked
 * apart from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChaptersTestSupport.h"
#include "engine/core/Log.h"
#include "game/gameplay/enemies/abilities/EnemySpawner.h"

namespace Corvane::Gameplay::LevelSystem::Testing {
namespace {

using Engine::SceneNode;
using Gameplay::Enemies::EnemySpawner;

// A step of exactly 1/128 s: sums of it land on round game times without rounding.
constexpr float EXACT_STEP = 1.0f / 128.0f;

// Filters by whether a reference still resolves, not by health: a killed enemy whose node remains
// can still resolve, so its absence from a result means the chapter dropped it.
std::vector<Enemy*> Alive(const std::vector<EnemyRef>& enemies) {
  std::vector<Enemy*> out;
  for (const EnemyRef& enemy : enemies)
    if (Enemy* alive = enemy.Get()) out.push_back(alive);
  return out;
}

TEST_F(ChapterTest, SingleWaveIsLastFromCreationAndCompletesOnceWhenEnemiesAndTowersAreDown) {
  Wave* wave = nullptr;
  Enemy* tower = nullptr;
  Chapter* chapter = MakeChapter([&](Chapter& c, SceneNode& node) {
    wave = MakeWave(&node, 2);
    tower = MakeEnemy("Tower", &node);
    c.SetWavesData({WaveData(wave)});
    c.SetEnemyTowers({tower});
  });
  // No frame has run yet, so these values come from creation alone.
  EXPECT_TRUE(chapter->IsLastWave());
  EXPECT_EQ(chapter->WaveNumber(), 1);
  EXPECT_TRUE(wave->Node()->ActiveSelf());
  ASSERT_EQ(chapter->AllEnemies().size(), 2u);

  // The chunk stream listens through the chunk's interface; it must reach the chapter's event.
  std::vector<ChunksSystem::Chunk*> completions;
  ChunksSystem::Chunk* asChunk = chapter;
  asChunk->SubscribeCompleted([&](ChunksSystem::Chunk* c) { completions.push_back(c); });
  Frames(2);

  Kill(wave->Enemies()[0].Get());
  Frames(1);
  // The wave's own list keeps its positions after a death, so index 1 is still the second enemy,
  // while the chapter's list has shrunk.
  EXPECT_THAT(Alive(chapter->AllEnemies()), ::testing::ElementsAre(wave->Enemies()[1].Get()));
  Kill(wave->Enemies()[1].Get());
  Frames(2);
  EXPECT_TRUE(chapter->AllEnemies().empty());
  EXPECT_TRUE(completions.empty()) << "a tower still stands";

  Kill(tower);
  Frames(1);
  EXPECT_THAT(completions, ::testing::ElementsAre(chapter));
  Frames(20);
  EXPECT_EQ(completions.size(), 1u) << "the chapter stays live after completing";
  EXPECT_TRUE(chapter->IsCompleted());
}

TEST_F(ChapterTest, TimedWaveLetsTheNextOpenWhenItsTimeoutIsReached) {
  // Set before the chapter is made, because the first wave's deadline is taken at creation: 100 +
  // 10 = 110.
  world.MutableTime().gameTime = 100.0;
  Chapter* chapter = MakeChapterWithWaves({{.enemies = 1, .timeout = 10.0f}, {.enemies = 1}});
  EXPECT_DOUBLE_EQ(chapter->OpenNextWaveTime(), 110.0);
  Frames(1);

  // Two steps short of the deadline: the first step reaches 110 - 1/128 and must not open the
  // wave, the second lands exactly on 110 and must.
  world.MutableTime().gameTime = 110.0 - 2 * EXACT_STEP;
  world.Step(EXACT_STEP);
  EXPECT_EQ(chapter->WaveNumber(), 1) << "just before the timeout";
  world.Step(EXACT_STEP);
  ASSERT_DOUBLE_EQ(world.GetTime().gameTime, 110.0);
  EXPECT_EQ(chapter->WaveNumber(), 2) << "at the timeout itself";
  EXPECT_TRUE(chapter->IsLastWave());
  EXPECT_EQ(chapter->AllEnemies().size(), 2u) << "the first wave's enemy is still alive";
}

TEST_F(ChapterTest, TimedWaveLetsTheNextOpenEarlyOnceNoEnemyIsLeft) {
  world.MutableTime().gameTime = 100.0;
  Chapter* chapter = MakeChapterWithWaves({{.enemies = 1, .timeout = 10.0f}, {.enemies = 1}});
  Frames(1);
  // Halfway to the deadline of 110, with the enemy alive, so neither condition for opening is met.
  world.MutableTime().gameTime = 105.0;
  Frames(1);
  EXPECT_EQ(chapter->WaveNumber(), 1);

  KillAll(chapter->AllEnemies());
  Frames(1);
  EXPECT_EQ(chapter->WaveNumber(), 2);
  // Rules out the timeout as the cause: the wave opened well before 110.
  EXPECT_LT(world.GetTime().gameTime, 106.0);
}

TEST_F(ChapterTest, CountBasedWaveCountsOnlyEnemiesThatEnterWithTheSpawnEffect) {
  Wave* first = nullptr;
  Chapter* chapter = MakeChapter([&](Chapter& c, SceneNode& node) {
    first = MakeWave(&node, 6, /*spawning=*/3);
    // Asked for the effect, but switched off as a spawner does: does not count.
    Enemy* disabled = first->Enemies()[3].Get();
    disabled->SetIsSpawning(true);
    disabled->DisableSpawning();
    c.SetWavesData({WaveData(first).SetByLeftSpawnCount(2), WaveData(MakeWave(&node, 1))});
  });
  Frames(3);
  EXPECT_EQ(chapter->WaveNumber(), 1) << "three spawning enemies are more than two";

  // Index 0 is one of the three enemies made with the spawn effect. Killing one of the last three
  // would leave the count at three and the next wave closed.
  Kill(first->Enemies()[0].Get());
  Frames(1);
  EXPECT_EQ(chapter->WaveNumber(), 2) << "two spawning enemies left, with three others alive";
  // Five left from the first wave plus one from the second.
  EXPECT_EQ(chapter->AllEnemies().size(), 6u);
}

// Opening early on an empty field belongs to the timeout rule. With neither rule set, killing
// everyone opens nothing, and the chapter cannot complete because its last wave is not reached.
TEST_F(ChapterTest, WaveWithoutAnOpeningRuleHoldsTheNextWaveBack) {
  Chapter* chapter = MakeChapterWithWaves({{.enemies = 1}, {.enemies = 1}});
  Frames(1);
  KillAll(chapter->AllEnemies());
  Frames(10);
  EXPECT_EQ(chapter->WaveNumber(), 1);
  EXPECT_FALSE(chapter->IsLastWave());
  EXPECT_FALSE(chapter->IsCompleted());
}

TEST_F(ChapterTest, OpensAtMostOneWavePerFrameAndCompletesOnlyInAFrameAfterTheLast) {
  // A timeout of 0 still sets the rule, as just negative values mean none. Both deadlines have
  // passed at once and no enemies stand in the way, so the one-wave-per-frame limit alone spaces
  // the openings.
  Chapter* chapter = MakeChapterWithWaves({{.enemies = 0, .timeout = 0}, {.enemies = 0, .timeout = 0}, {.enemies = 0}});
  // Takes an index from 0, whereas WaveNumber counts from 1.
  auto waveActive = [&](int i) { return chapter->WavesData()[i].Wave()->Node()->ActiveSelf(); };
  EXPECT_EQ(chapter->WaveNumber(), 1);
  EXPECT_TRUE(waveActive(0));
  EXPECT_FALSE(waveActive(1)) << "later waves are switched off until they open";
  EXPECT_FALSE(waveActive(2));

  Frames(1);
  EXPECT_EQ(chapter->WaveNumber(), 2);
  EXPECT_TRUE(waveActive(1));
  EXPECT_FALSE(waveActive(2));
  Frames(1);
  EXPECT_EQ(chapter->WaveNumber(), 3);
  EXPECT_TRUE(chapter->IsLastWave());
  EXPECT_FALSE(chapter->IsCompleted());
  Frames(1);
  EXPECT_TRUE(chapter->IsCompleted());
}

TEST_F(ChapterTest, SpawnedEnemyJoinsTheChapterAndMustDieBeforeItCompletes) {
  EnemySpawner* spawner = nullptr;
  Chapter* chapter = MakeChapter([&](Chapter& c, SceneNode& node) {
    c.SetWavesData({WaveData(MakeWave(&node, 1))});
    Enemy* owner = MakeEnemy("Spawner", &node);
    spawner = owner->Node()->AddComponent<EnemySpawner>();
    // Not listed by hand: content validation finds every spawner of the chapter's subtree.
    c.OnCheckContent();
  });
  ASSERT_EQ(chapter->Spawners().size(), 1u);
  Frames(1);

  Enemy* spawned = MakeEnemy("Spawned");  // spawners put their enemies at the scene's root
  spawner->Spawn.Raise(spawned);
  EXPECT_THAT(Alive(chapter->AllEnemies()), ::testing::Contains(spawned));
  // Gives the spawned enemy the frame it needs to have health before it is killed below.
  Frames(1);

  KillAll({chapter->WavesData()[0].Wave()->Enemies()});
  Frames(3);
  EXPECT_FALSE(chapter->IsCompleted());
  Kill(spawned);
  Frames(1);
  // The spawner's owner is still alive here: it belongs to no wave and is not listed as a tower,
  // so it does not hold the chapter back.
  EXPECT_TRUE(chapter->IsCompleted());
}

// A spawned enemy that a shredder removes alive never dies; the chapter must not wait for it.
TEST_F(ChapterTest, EnemyRemovedAliveLeavesTheChapterSoItCanComplete) {
  EnemySpawner* spawner = nullptr;
  Chapter* chapter = MakeChapter([&](Chapter& c, SceneNode& node) {
    c.SetWavesData({WaveData(MakeWave(&node, 1))});
    spawner = MakeEnemy("Spawner", &node)->Node()->AddComponent<EnemySpawner>();
    c.OnCheckContent();
  });
  Frames(1);
  Enemy* spawned = MakeEnemy("Spawned");
  spawner->Spawn.Raise(spawned);
  KillAll({chapter->WavesData()[0].Wave()->Enemies()});
  // The wave is dead by now, so the spawned enemy is what keeps the chapter open.
  Frames(2);
  ASSERT_FALSE(chapter->IsCompleted());

  world.Destroy(spawned->Node());
  Frames(2);
  EXPECT_THAT(Alive(chapter->AllEnemies()), ::testing::Not(::testing::Contains(spawned)));
  EXPECT_TRUE(chapter->IsCompleted());
}

TEST_F(ChapterTest, ChapterWithoutWavesFailsWhenCreated) {
  // Must exist before the chapter is made, since the error is logged during creation.
  Engine::CapturingLogSink log;
  Chapter* chapter = MakeChapter([](Chapter&, SceneNode&) {});
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "has no wave 0 to open"), 1);
  Frames(5);
  // Having no enemies and no towers is not enough: a chapter that failed to open a first wave
  // stays incomplete.
  EXPECT_FALSE(chapter->IsCompleted());
}

TEST_F(ChapterTest, GoingAwayDestroysEveryListedEnemyFromTheLastToTheFirst) {
  // Outside the chapter's subtree, as a spawner's enemies are: only the chapter takes them along.
  Enemy* a = MakeEnemy("A");
  Enemy* b = MakeEnemy("B");
  EnemySpawner* spawner = nullptr;
  Chapter* chapter = MakeChapter([&](Chapter& c, SceneNode& node) {
    // An empty wave adds nobody to the list, which leaves A, B and later Spawned as its entries.
    c.SetWavesData({WaveData(MakeWave(&node, 0))});
    c.SetChapterEnemies({a, b});
    spawner = MakeEnemy("Tower", &node)->Node()->AddComponent<EnemySpawner>();
    c.SetSpawners({spawner});
  });
  Frames(1);
  Enemy* spawned = MakeEnemy("Spawned");
  spawner->Spawn.Raise(spawned);
  Frames(1);
  const EnemyRef bRef(b);
  Kill(b);  // dead, so no longer the chapter's: it stays where it fell
  Frames(1);

  // Shared: B still goes with the world after the test body.
  auto destroyed = std::make_shared<std::vector<std::string>>();
  for (Enemy* enemy : {a, b, spawned})
    enemy->Destroyed.Subscribe([destroyed](Entities::Entity* e) { destroyed->push_back(e->Node()->Name()); });
  world.Destroy(chapter->Node());
  Frames(1);
  // The list ran A, B, Spawned; B left it on dying, and walking the rest backwards gives Spawned,
  // then A.
  EXPECT_THAT(*destroyed, ::testing::ElementsAre("Spawned", "A"));
  EXPECT_TRUE(bRef);
}

// The state a tower is put into after the chapter's first frame; each one starts active and alive.
struct TowerState {
  bool active;
  bool alive;
};

struct TowersCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<TowerState> towers;
  bool destroyed;
};

class ChapterTowersTest : public ChapterTest, public ::testing::WithParamInterface<TowersCase> {};

// Towers are checked in list order: a dead active one is passed over, an active living one gives
// false, and an inactive one gives true at once, whatever follows. An empty list, or one with
// every tower dead, gives true.
TEST_P(ChapterTowersTest, FirstInactiveTowerSettlesTheCheck) {
  const TowersCase& c = GetParam();
  std::vector<Enemy*> towers;
  Chapter* chapter = MakeChapter([&](Chapter& chapter, SceneNode& node) {
    // With no enemies in the last wave, the towers alone decide completion.
    chapter.SetWavesData({WaveData(MakeWave(&node, 0))});
    std::vector<EnemyRef> refs;
    for (size_t i = 0; i < c.towers.size(); ++i) {
      towers.push_back(MakeEnemy("Tower" + std::to_string(i), &node));
      refs.emplace_back(towers.back());
    }
    chapter.SetEnemyTowers(std::move(refs));
  });
  // Lets the towers get their health. The case without towers already completes in this frame; the
  // others are held open by living towers.
  Frames(1);
  for (size_t i = 0; i < towers.size(); ++i) {
    if (!c.towers[i].alive) Kill(towers[i]);
    if (!c.towers[i].active) towers[i]->Node()->SetActive(false);
  }
  EXPECT_EQ(chapter->AllTowersAreDestroyed(), c.destroyed);
  Frames(1);
  EXPECT_EQ(chapter->IsCompleted(), c.destroyed);
}

// The second and third cases hold the same two towers in opposite order and expect opposite
// results. In the last case the dead tower is passed over, the inactive one settles the check as
// true, and the living third is not reached.
INSTANTIATE_TEST_SUITE_P(
    Towers, ChapterTowersTest,
    ::testing::Values(TowersCase{"None", {}, true},
                      TowersCase{"InactiveBeforeActiveAlive", {{false, true}, {true, true}}, true},
                      TowersCase{"ActiveAliveBeforeInactive", {{true, true}, {false, true}}, false},
                      TowersCase{"AllActiveAndDead", {{true, false}, {true, false}}, true},
                      TowersCase{"OneActiveAlive", {{true, false}, {true, true}}, false},
                      TowersCase{"DeadThenInactiveThenAlive", {{true, false}, {false, true}, {true, true}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corvane::Gameplay::LevelSystem::Testing
