#pragma once
// EnemySpawner: while the enemy that carries it is active, creates a new enemy every
// spawnAfterSeconds seconds, beside the spawner on the play area's height. The new enemy skips its
// own spawn effect, starts inactive like every enemy (a trigger volume activates it) and lives at
// the scene's root; the chapter counts it as its own through the Spawn event.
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

  void OnCreate() override;
  void OnUpdate() override;
  // Finds the chunk among the ancestors: its node becomes chunkRoot and the Enemy on the
  // spawner's own node becomes enemyOwner.
  void OnCheckContent() override;

 private:
  void SpawnEnemy();

  Engine::TemplateRef<Enemy> spawnEnemyPrefab_;
  float spawnAfterSeconds_ = 1.0f;
  Engine::Ref<Engine::SceneNode> spawnXZPosition_;
  Engine::Ref<Enemy> enemyOwner_;
  Engine::Ref<Engine::SceneNode> chunkRoot_;

  float currentTime_ = 0.0f;
  Engine::Ref<Engine::SceneNode> thisTransform_;
};

}  // namespace Corvane::Gameplay::Enemies
