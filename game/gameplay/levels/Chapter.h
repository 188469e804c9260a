#pragma once
// Chapter: the chunk that holds the fighting. It runs its waves in order — the first opens as
// soon as the chapter exists, each next one when the wave opened last allows it (on a timer, or
// once few enough spawning enemies are left), at most one per frame — and keeps the list of its
// living enemies: its own, those of every opened wave and every one its spawners create. Once
// the last wave is open, no enemy is left and its towers are down, it raises Completed, once.
// Switching the chapter off (or destroying it) takes every enemy still listed with it, also the
// spawned ones that live elsewhere in the scene.
//
// Its extent along the stream (the chunk bounds) comes from the play area it is fought in plus
// the run-out space in front of it. A template that leaves the bounds out has them measured as
// it loads, from the play-area template's stored box and the levels' run-out length; the same
// measuring runs under --validate and warns when stored bounds disagree with it.
#include <optional>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Box3.h"
#include "engine/math/Vec3.h"
#include "game/chunks/Chunk.h"
#include "game/config/LevelsConfig.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/enemies/abilities/EnemySpawner.h"
#include "game/gameplay/levels/WaveData.h"
#include "game/gameplay/zone/ActiveGameZone.h"

namespace Corvane::Gameplay::LevelSystem {

using EnemyRef = Engine::Ref<Gameplay::Enemies::Enemy>;
using EnemySpawnerRef = Engine::Ref<Gameplay::Enemies::EnemySpawner>;

class Chapter : public ChunksSystem::Chunk {
  ENGINE_REFLECTED(Chapter);

 public:
  // The living enemies: listed ones leave when they die or when they are removed alive.
  const std::vector<EnemyRef>& AllEnemies() const { return listEnemies_; }
  // The tutorial's protection: every enemy of the chapter, those of waves still to open and
  // those spawned later included, is invincible while it is on. Off frees the living ones.
  void SetEnemiesInvincible(bool invincible);
  bool EnemiesInvincible() const { return enemiesInvincible_; }
  const std::vector<WaveData>& WavesData() const { return wavesData_; }
  Engine::SceneNode* WavesRoot() const { return wavesRoot_.Get(); }

  // The wave opened last; nullptr before the first opening.
  const WaveData* CurrentWave() const { return currentWave_ < 0 ? nullptr : &wavesData_[currentWave_]; }
  // Index of the next wave to open.
  int WaveNumber() const { return waveNumber_; }
  // Game time from which the current timed wave lets the next one open; -1 until a timed wave opened.
  double OpenNextWaveTime() const { return openNextWaveTime_; }
  bool IsLastWave() const { return isLastWave_; }
  bool IsCompleted() const { return isCompleted_; }

  // The chunk extent, as offsets from the node's world position.
  const Engine::Vec3& MinBounds() const { return minBounds; }
  const Engine::Vec3& MaxBounds() const { return maxBounds; }

  // Listeners of the chunk's completion attach to the chapter's own event.
  Engine::EventToken SubscribeCompleted(CompletedHandler handler) override;
  bool UnsubscribeCompleted(Engine::EventToken token) override;
  // Raised once, with the chapter, when it is cleared.
  Engine::Event<ChunksSystem::Chunk*> Completed;

  // Authored values, for chapters put together in code (before the chapter is created).
  void SetWavesData(std::vector<WaveData> wavesData) { wavesData_ = std::move(wavesData); }
  void SetChapterEnemies(std::vector<EnemyRef> enemies) { chapterEnemies_ = std::move(enemies); }
  void SetSpawners(std::vector<EnemySpawnerRef> spawners) { spawners_ = std::move(spawners); }
  void SetEnemyTowers(std::vector<EnemyRef> towers) { enemyTowers_ = std::move(towers); }
  void SetActiveGameZone(Engine::TemplateRef<Gameplay::ActiveGameZone> zone) { activeGameZone_ = std::move(zone); }
  void SetLevels(Engine::AssetRef<Configuration::LevelsConfig> levels) { levels_ = std::move(levels); }
  void SetCharacterSpaceLenght(float length) { characterSpaceLenght_ = length; }
  void SetWavesRoot(Engine::SceneNode* node) { wavesRoot_ = node; }
  void SetChapterEnemiesRoot(Engine::SceneNode* node) { chapterEnemiesRoot_ = node; }
  void SetPlaneTransform(Engine::SceneNode* node) { planeTransform_ = node; }
  void SetBounds(const Engine::Vec3& min, const Engine::Vec3& max) {
    minBounds = min;
    maxBounds = max;
  }
  const std::vector<EnemyRef>& ChapterEnemies() const { return chapterEnemies_; }
  const std::vector<EnemySpawnerRef>& Spawners() const { return spawners_; }
  const std::vector<EnemyRef>& EnemyTowers() const { return enemyTowers_; }

  // Every tower is down: the first tower found switched off settles it (yes, without looking at
  // the ones after it); an active tower still alive says no.
  bool AllTowersAreDestroyed() const;
  // Whether the wave opened last lets the next one open now.
  bool GetCanOpenNextWave() const;

  // Takes in the chapter's own enemies and the spawners' future ones, switches every wave off
  // and opens the first. Engine::IndexOutOfRangeError for a chapter without waves.
  void OnCreate() override;
  void OnUpdate() override;
  // The editor view: play area in white, its character space in red, the run-out in light blue.
  void OnAfterUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Fills the spawner and own-enemy lists from the subtree, and measures the bounds and sizes
  // the ground plane when the file leaves the bounds out (also checks them under --validate).
  void OnCheckContent() override;

 private:
  // Lists a living enemy; it is subscribed unless it was watched ahead.
  void AddEnemy(Gameplay::Enemies::Enemy* enemy);
  // Subscribes an enemy that is listed later (a wave's, a spawner's prepared one).
  void Watch(Gameplay::Enemies::Enemy* enemy);
  void Subscribe(Gameplay::Enemies::Enemy* enemy);
  void RemoveEnemy(const EnemyRef& enemy);
  void OpenNextWave();
  void MeasureBounds(bool stored);
  // The stored outer box of the play-area template, read from an instance made in a scratch
  // world where nothing of it is switched on.
  Engine::Box3 PlayAreaBounds() const;
  void SizePlane();

  // Authored.
  std::vector<WaveData> wavesData_;
  std::vector<EnemyRef> chapterEnemies_;
  std::vector<EnemySpawnerRef> spawners_;
  std::vector<EnemyRef> enemyTowers_;
  Engine::TemplateRef<Gameplay::ActiveGameZone> activeGameZone_;
  float characterSpaceLenght_ = 0.0f;
  Engine::Ref<Engine::SceneNode> wavesRoot_;
  Engine::Ref<Engine::SceneNode> chapterEnemiesRoot_;
  Engine::AssetRef<Configuration::LevelsConfig> levels_;
  Engine::Ref<Engine::SceneNode> planeTransform_;

  // Run time.
  std::vector<EnemyRef> listEnemies_;
  int currentWave_ = -1;  // index into wavesData_
  int waveNumber_ = 0;
  double openNextWaveTime_ = -1.0;
  bool enemiesInvincible_ = false;
  bool isLastWave_ = false;
  bool isCompleted_ = false;
  std::vector<std::pair<EnemySpawnerRef, Engine::EventToken>> spawnTokens_;
  // Enemies subscribed ahead and not listed yet, one entry per subscription.
  std::vector<EnemyRef> watched_;

  // What the editor view draws, as offsets from the node: the play-area box and the run-out box.
  std::optional<Engine::Box3> drawPlayArea_;
  std::optional<Engine::Box3> drawRunout_;
};

}  // namespace Corvane::Gameplay::LevelSystem
