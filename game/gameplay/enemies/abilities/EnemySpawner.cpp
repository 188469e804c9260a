/*
 * Turns the owner's active time into spawned enemies. Creation fills a stock of switched-off
 * instances; OnUpdate runs the timer and calls SpawnEnemy, which takes from the stock or, when
 * that is empty, makes an enemy on the spot, then places it and raises Spawn. nextPrepared_
 * divides the stock: slots before it are used up, the rest still wait.
 */
#include "game/gameplay/enemies/abilities/EnemySpawner.h"

#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "game/chunks/Chunk.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/zone/IActiveGameZone.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(EnemySpawner) {
  type.Field("spawnEnemyPrefab", &EnemySpawner::spawnEnemyPrefab_);
  type.Field("spawnAfterSeconds", &EnemySpawner::spawnAfterSeconds_, Engine::NumberRange::NonNegative());
  type.Field("spawnXZPosition", &EnemySpawner::spawnXZPosition_);
  type.Field("enemyOwner", &EnemySpawner::enemyOwner_);
  type.Field("chunkRoot", &EnemySpawner::chunkRoot_);
  type.Field("preparedCount", &EnemySpawner::preparedCount_, Engine::NumberRange::NonNegative());
}

void EnemySpawner::OnCreate() {
  thisTransform_ = Node();
  PrepareEnemies();
}

// A call without a template or world does not count as the one run, so a later call can still fill
// the stock. The count has to be set before that run and must not be negative, as it is cast to
// size_t.
void EnemySpawner::PrepareEnemies() {
  if (isPrepared_ || !spawnEnemyPrefab_ || GetWorld() == nullptr) return;
  isPrepared_ = true;
  prepared_.reserve(static_cast<size_t>(preparedCount_));
  for (int i = 0; i < preparedCount_; ++i) prepared_.emplace_back(MakeEnemy(false));
}

Enemy* EnemySpawner::MakeEnemy(bool active) {
  // Spawning is switched off before the new enemy is enabled, so it plays no spawn effect and
  // never hides its model.
  Engine::World::BuildScope scope(*GetWorld());
  Enemy* enemy = spawnEnemyPrefab_.Instantiate(nullptr);
  if (enemy == nullptr) throw Engine::NullReferenceError("The spawned template has no Enemy on its root");
  enemy->DisableSpawning();
  if (!active) enemy->Node()->SetActive(false);
  scope.Commit();
  return enemy;
}

Enemy* EnemySpawner::TakePrepared() {
  // The index moves past missing enemies too, so no slot is handed out twice: if slot 2 is gone,
  // slot 3 is returned and the next search starts at 4.
  while (nextPrepared_ < static_cast<int>(prepared_.size())) {
    Enemy* enemy = prepared_[static_cast<size_t>(nextPrepared_++)].Get();
    if (enemy == nullptr) continue;  // removed from the scene while it waited
    // Last at the top of the scene, where a new instance would be.
    enemy->Node()->SetSiblingIndex(std::numeric_limits<int>::max());
    enemy->Node()->SetActive(true);
    return enemy;
  }
  return nullptr;
}

void EnemySpawner::OnDestroy() {
  // Starting at nextPrepared_ spares the enemies already spawned, which outlive the spawner.
  for (size_t i = static_cast<size_t>(nextPrepared_); i < prepared_.size(); ++i)
    if (Enemy* enemy = prepared_[i].Get()) enemy->Node()->GetWorld()->Destroy(enemy->Node());
  nextPrepared_ = static_cast<int>(prepared_.size());
}

void EnemySpawner::OnUpdate() {
  Enemy* owner = enemyOwner_.Get();
  // The timer only runs while the owner fights: an inactive or dead tower spawns nothing.
  if (owner == nullptr || !owner->IsActive()) return;
  currentTime_ += Engine::Time::DeltaTime();
  if (spawnAfterSeconds_ <= currentTime_) {
    SpawnEnemy();
    // Time beyond the interval is dropped: with an interval of 1 and steps of 0.4, a spawn comes
    // every 1.2 seconds.
    currentTime_ = 0.0f;
  }
}

void EnemySpawner::SpawnEnemy() {
  // The checks come before an enemy is taken, so a spawn that fails them uses up none of the
  // stock.
  if (!spawnEnemyPrefab_) throw Engine::NullReferenceError("The enemy spawner has no spawnEnemyPrefab");
  if (!spawnXZPosition_) throw Engine::NullReferenceError("The enemy spawner has no spawnXZPosition");
  Core::IServiceLocator* services = Core::ServiceLocator::Instance();
  if (services == nullptr) throw Engine::NullReferenceError("The enemy spawner found no service registry");
  const IActiveGameZone* zone = services->GetService<IActiveGameZone>();
  if (zone == nullptr) return;  // the level is being torn down
  const float y = zone->GetYPosition();

  Enemy* enemy = TakePrepared();
  if (enemy == nullptr) enemy = MakeEnemy(true);
  // The local offset is added to the spawner's world position as it is, so the spawner's rotation
  // and scale do not affect it: an offset x of 2 at x 10 gives 12.
  const Engine::Vec3 offset = spawnXZPosition_->LocalPosition();
  const Engine::Vec3 origin = thisTransform_->Position();
  enemy->Node()->SetPosition(Engine::Vec3(offset.x + origin.x, y, offset.z + origin.z));
  Spawn.Raise(enemy);
}

void EnemySpawner::OnCheckContent() {
  // The nearest chunk above wins; without one, both references keep their values.
  for (Engine::SceneNode* ancestor = Node()->Parent(); ancestor != nullptr; ancestor = ancestor->Parent()) {
    if (ancestor->GetComponent<ChunksSystem::Chunk>() == nullptr) continue;
    chunkRoot_ = ancestor;
    if (Enemy* own = GetComponent<Enemy>()) enemyOwner_ = own;
    return;
  }
}

}  // namespace Corvane::Gameplay::Enemies
