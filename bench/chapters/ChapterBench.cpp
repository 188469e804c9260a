// What a chapter costs the frame: being instantiated by the chunk stream (a shipped chapter
// leaves its bounds out, so they are measured from the play-area template each time), and its
// per-frame wave check over many listed enemies.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/chunks/ChunkAssetData.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/levels/Chapter.h"
#include "game/gameplay/levels/Wave.h"
#include "game/gameplay/levels/WaveData.h"
#include "game/ui/indicators/HealthBarView.h"

namespace {

using Corvane::Gameplay::Enemies::Enemy;
using Corvane::Gameplay::LevelSystem::Chapter;
using Corvane::Gameplay::LevelSystem::Wave;
using Corvane::Gameplay::LevelSystem::WaveData;
using Corvane::Gameplay::LevelSystem::WaveEnemyRef;

void BM_InstantiateShippedChapter(benchmark::State& state) {
  Engine::CapturingLogSink quiet;
  Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
  Engine::PhysicsLayers::LoadDefault();
  Engine::World world;
  Engine::SceneNode* root = world.CreateNode("Chunks");
  auto asset = Engine::Assets::Load<Corvane::ChunksSystem::ChunkAssetData>("Chunks/Level2_Chapter3");
  for (auto _ : state) {
    auto* chunk = asset->Chunk().Instantiate(root);
    benchmark::DoNotOptimize(chunk);
    world.DestroyNow(chunk->Node());
  }
  Engine::PhysicsLayers::Reset();
}
BENCHMARK(BM_InstantiateShippedChapter)->Unit(benchmark::kMicrosecond);

// A count-based wave over `n` enemies that entered with the spawn effect, none of them dying:
// every frame the chapter counts them all again.
void BM_CountBasedWaveFrame(benchmark::State& state) {
  Engine::CapturingLogSink quiet;
  Engine::World world;
  Chapter* chapter = nullptr;
  {
    Engine::World::BuildScope scope(world);
    Engine::SceneNode* node = world.CreateNode("Chapter");
    chapter = node->AddComponent<Chapter>();
    chapter->SetBounds({-6, 0, 0}, {6, 0, 18});
    Engine::SceneNode* waveNode = world.CreateNode("Wave", node);
    std::vector<WaveEnemyRef> enemies;
    for (int i = 0; i < state.range(0); ++i) {
      Engine::SceneNode* enemyNode = world.CreateNode("Enemy", waveNode);
      auto* bar = world.CreateNode("Bar", enemyNode)->AddComponent<Corvane::UI::HealthBarView>();
      bar->SetText(world.CreateNode("Text", bar->Node())->AddComponent<Engine::Text>());
      bar->SetMaskingImage(world.CreateNode("Fill", bar->Node())->AddComponent<Engine::Image>());
      auto* enemy = enemyNode->AddComponent<Enemy>();
      enemy->SetHpView(bar);
      enemy->SetIsSpawning(true);
      enemies.emplace_back(enemy);
    }
    auto* wave = waveNode->AddComponent<Wave>();
    wave->SetEnemies(std::move(enemies));
    chapter->SetWavesData({WaveData(wave).SetByLeftSpawnCount(0), WaveData(wave)});
    scope.Commit();
  }
  world.Step(1.0f / 120.0f);
  for (auto _ : state) chapter->OnUpdate();
  benchmark::DoNotOptimize(chapter->WaveNumber());
}
BENCHMARK(BM_CountBasedWaveFrame)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
