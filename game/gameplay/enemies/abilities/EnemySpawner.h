#pragma once
// EnemySpawner: while the enemy that carries it is active, creates a new enemy every
// spawnAfterSeconds seconds, beside the spawner on the play area's height. The new enemy skips its
// own spawn effect, starts inactive like every enemy (a trigger volume activates it) and lives at
// the scene's root; the chapter counts it as its own through the Spawn event.
//
// The enemies are made ahead: PrepareEnemies (run when the spawner is created, and by its chapter)
// instantiates preparedCount of them at the scene's root, switched off, so that a spawn in the
// middle of a fight only switches the next one on where it belongs; each is a fresh instance that
// has never played. Once the stock is used up a spawn instantiates the template as it goes. The
// enemies still waiting when the spawner is destroyed go with it.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "game/gameplay/enemies/Enemy.h"

namespace Corvane::Gameplay::Enemies {

class EnemySpawner : public Engine::Component {
  ENGINE_REFLECTED(EnemySpawner);

 public:
  // Raised with each enemy the spawner creates, after it has been placed.
  Engine::Event<Enemy*> Spawn;

  Enemy* EnemyOwner() const { return enemyOwner_.Get(); }
  // The enclosing chunk's node, found by content validation.
  Engine::SceneNode* ChunkRoot() const { return chunkRoot_.Get(); }
  float SpawnAfterSeconds() const { return spawnAfterSeconds_; }
  // Seconds the owner has been active since the last spawn.
  float CurrentTime() const { return currentTime_; }

  void SetSpawnEnemyPrefab(Engine::TemplateRef<Enemy> prefab) { spawnEnemyPrefab_ = std::move(prefab); }
  void SetSpawnAfterSeconds(float seconds) { spawnAfterSeconds_ = seconds; }
  void SetSpawnXZPosition(Engine::SceneNode* node) { spawnXZPosition_ = node; }
  void SetEnemyOwner(Enemy* owner) { enemyOwner_ = owner; }
  void SetPreparedCount(int count) { preparedCount_ = count; }
  int PreparedCount() const { return preparedCount_; }

  // Makes the stock of switched-off enemies, once (nothing without a spawnEnemyPrefab).
  void PrepareEnemies();
  // Every prepared enemy, in the order they spawn (spawned ones included).
  const std::vector<Engine::Ref<Enemy>>& PreparedEnemies() const { return prepared_; }
  // How many prepared enemies are still waiting.
  int WaitingCount() const { return static_cast<int>(prepared_.size()) - nextPrepared_; }

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  // Finds the chunk among the ancestors: its node becomes chunkRoot and the Enemy on the
  // spawner's own node becomes enemyOwner.
  void OnCheckContent() override;

 private:
  void SpawnEnemy();
  // A new instance, spawn effect off, switched on when `active`.
  Enemy* MakeEnemy(bool active);
  // The next prepared enemy still in the scene, switched on; nullptr when none is left.
  Enemy* TakePrepared();

  Engine::TemplateRef<Enemy> spawnEnemyPrefab_;
  float spawnAfterSeconds_ = 1.0f;
  Engine::Ref<Engine::SceneNode> spawnXZPosition_;
  Engine::Ref<Enemy> enemyOwner_;
  Engine::Ref<Engine::SceneNode> chunkRoot_;
  int preparedCount_ = 12;

  float currentTime_ = 0.0f;
  std::vector<Engine::Ref<Enemy>> prepared_;
  int nextPrepared_ = 0;
  bool isPrepared_ = false;
  Engine::Ref<Engine::SceneNode> thisTransform_;
};

}  // namespace Corvane::Gameplay::Enemies
