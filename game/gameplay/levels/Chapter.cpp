#include "game/gameplay/levels/Chapter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/debug/DebugLines.h"
#include "engine/math/Rgba.h"
#include "game/utils/EngineExtensions.h"
#include "game/utils/UtilsDraw.h"

namespace Corvane::Gameplay::LevelSystem {

using Gameplay::Enemies::Enemy;
using Gameplay::Enemies::EnemySpawner;

ENGINE_REFLECT(Chapter) {
  type.Base<ChunksSystem::Chunk>();
  type.Field("wavesData", &Chapter::wavesData_);
  type.Field("chapterEnemies", &Chapter::chapterEnemies_);
  type.Field("spawners", &Chapter::spawners_);
  type.Field("enemyTowers", &Chapter::enemyTowers_);
  type.Field("activeGameZone", &Chapter::activeGameZone_);
  type.Field("characterSpaceLenght", &Chapter::characterSpaceLenght_, Engine::NumberRange::NonNegative());
  type.Field("wavesRoot", &Chapter::wavesRoot_);
  type.Field("chapterEnemiesRoot", &Chapter::chapterEnemiesRoot_);
  type.Field("levels", &Chapter::levels_);
  type.Field("planeTransform", &Chapter::planeTransform_);
}

namespace {

// The ground plane primitive is 10 units on a side; its z scale stretches it over the chapter.
constexpr float PLANE_SIZE = 10.0f;
// Stored and measured bounds closer than this are the same bounds.
constexpr float BOUNDS_TOLERANCE = 1e-3f;

const Engine::Rgba RUNOUT_COLOR{0.12f, 0.8f, 1.0f, 1.0f};

bool Near(const Engine::Vec3& a, const Engine::Vec3& b) { return (a - b).SqrLength() <= BOUNDS_TOLERANCE * BOUNDS_TOLERANCE; }

std::string Describe(const Engine::Vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

template <class T>
bool AllListed(const std::vector<T*>& found, const std::vector<Engine::Ref<T>>& listed) {
  return std::all_of(found.begin(), found.end(), [&](T* item) {
    return std::any_of(listed.begin(), listed.end(), [item](const Engine::Ref<T>& ref) { return ref.Get() == item; });
  });
}

template <class T>
std::vector<Engine::Ref<T>> ToRefs(const std::vector<T*>& items) {
  return std::vector<Engine::Ref<T>>(items.begin(), items.end());
}

}  // namespace

Engine::EventToken Chapter::SubscribeCompleted(CompletedHandler handler) { return Completed.Subscribe(std::move(handler)); }

bool Chapter::UnsubscribeCompleted(Engine::EventToken token) { return Completed.Unsubscribe(token); }

void Chapter::OnCreate() {
  // Everything that allocates is done here, as the chunk enters: the own enemies are listed, the
  // enemies of every wave and every spawner's prepared ones are watched (their deaths and
  // removals subscribed), so opening a wave or a spawn mid-fight only lists an enemy.
  size_t expected = chapterEnemies_.size();
  for (const EnemyRef& enemy : chapterEnemies_)
    if (Enemy* alive = enemy.Get()) AddEnemy(alive);

  const Engine::Ref<Chapter> self(this);
  for (const EnemySpawnerRef& spawner : spawners_) {
    EnemySpawner* alive = spawner.Get();
    if (alive == nullptr) continue;
    alive->PrepareEnemies();
    for (const EnemyRef& prepared : alive->PreparedEnemies())
      if (Enemy* enemy = prepared.Get()) Watch(enemy);
    expected += alive->PreparedEnemies().size();
    Engine::EventToken token = alive->Spawn.Subscribe([self](Enemy* enemy) {
      if (Chapter* chapter = self.Get(); chapter != nullptr && enemy != nullptr) chapter->AddEnemy(enemy);
    });
    spawnTokens_.emplace_back(spawner, token);
  }

  for (const WaveData& data : wavesData_) {
    Wave* wave = data.Wave();
    if (wave == nullptr) continue;
    wave->Node()->SetActive(false);
    for (const WaveEnemyRef& enemy : wave->Enemies())
      if (Enemy* alive = enemy.Get()) Watch(alive);
    expected += wave->Enemies().size();
  }
  listEnemies_.reserve(expected);

  // The first wave opens whether or not the player is near: its enemies wait for their trigger
  // volumes to switch them on.
  OpenNextWave();
}

void Chapter::SetEnemiesInvincible(bool invincible) {
  enemiesInvincible_ = invincible;
  for (const EnemyRef& enemy : listEnemies_)
    if (Enemy* alive = enemy.Get()) alive->SetInvincible(invincible);
  // The waves not open yet: their enemies join the list only when their wave opens.
  for (const WaveData& data : wavesData_)
    if (Wave* wave = data.Wave())
      for (const WaveEnemyRef& enemy : wave->Enemies())
        if (Enemy* alive = enemy.Get()) alive->SetInvincible(invincible);
}

void Chapter::AddEnemy(Enemy* enemy) {
  if (enemiesInvincible_) enemy->SetInvincible(true);
  listEnemies_.emplace_back(enemy);
  // An enemy watched ahead is subscribed already: once per time it was watched.
  const auto watched = std::find(watched_.begin(), watched_.end(), enemy);
  if (watched != watched_.end()) {
    *watched = watched_.back();
    watched_.pop_back();
    return;
  }
  Subscribe(enemy);
}

void Chapter::Watch(Enemy* enemy) {
  watched_.emplace_back(enemy);
  Subscribe(enemy);
}

void Chapter::Subscribe(Enemy* enemy) {
  const Engine::Ref<Chapter> self(this);
  const EnemyRef target(enemy);
  enemy->Died.Subscribe([self, target] {
    if (Chapter* chapter = self.Get()) chapter->RemoveEnemy(target);
  });
  // An enemy removed from the level alive (a shredder behind the play area, a spawned one that
  // walked out) can never die: without this the chapter would wait for it forever.
  enemy->Destroyed.Subscribe([self, target](Gameplay::Entities::Entity*) {
    if (Chapter* chapter = self.Get()) chapter->RemoveEnemy(target);
  });
}

void Chapter::RemoveEnemy(const EnemyRef& enemy) {
  // One entry per death: an enemy listed twice (own and in a wave) has two subscriptions.
  auto it = std::find(listEnemies_.begin(), listEnemies_.end(), enemy);
  if (it != listEnemies_.end()) listEnemies_.erase(it);
}

void Chapter::OpenNextWave() {
  if (waveNumber_ >= static_cast<int>(wavesData_.size()))
    throw Engine::IndexOutOfRangeError("The chapter '" + Utils::EngineExtensions::GetPathToGO(Node()) +
                                       "' has no wave " + std::to_string(waveNumber_) + " to open: its wavesData has " +
                                       std::to_string(wavesData_.size()) + " entries");
  currentWave_ = waveNumber_;
  waveNumber_ += 1;
  const WaveData& data = wavesData_[currentWave_];

  Wave* wave = data.Wave();
  if (wave == nullptr)
    throw Engine::NullReferenceError("Entry " + std::to_string(currentWave_) + " of the chapter '" +
                                     Utils::EngineExtensions::GetPathToGO(Node()) + "' names no wave");
  wave->Node()->SetActive(true);
  for (const WaveEnemyRef& enemy : wave->Enemies())
    if (Enemy* alive = enemy.Get()) AddEnemy(alive);

  if (data.IsByTimeout()) openNextWaveTime_ = Engine::Time::GameTime() + data.Timeout();
  if (waveNumber_ >= static_cast<int>(wavesData_.size())) isLastWave_ = true;
}

void Chapter::OnUpdate() {
  if (isCompleted_) return;
  if (isLastWave_) {
    if (listEnemies_.empty() && AllTowersAreDestroyed()) {
      isCompleted_ = true;
      Completed.Raise(this);
    }
    return;
  }
  if (GetCanOpenNextWave()) OpenNextWave();
}

bool Chapter::GetCanOpenNextWave() const {
  const WaveData* wave = CurrentWave();
  if (wave == nullptr) return false;
  if (wave->IsByLeftSpawnCount()) {
    const auto spawning = std::count_if(listEnemies_.begin(), listEnemies_.end(), [](const EnemyRef& enemy) {
      const Enemy* alive = enemy.Get();
      return alive != nullptr && alive->IsSpawning();
    });
    if (spawning <= wave->LeftSpawnCount()) return true;
  }
  if (wave->IsByTimeout()) {
    if (Engine::Time::GameTime() >= openNextWaveTime_ || listEnemies_.empty()) return true;
  }
  return false;
}

bool Chapter::AllTowersAreDestroyed() const {
  for (const EnemyRef& tower : enemyTowers_) {
    const Enemy* alive = tower.Get();
    // A tower already removed from the scene is down; the check goes on with the next one.
    if (alive == nullptr) continue;
    if (!alive->Node()->IsActiveInTree()) return true;
    if (alive->IsAlive()) return false;
  }
  return true;
}

void Chapter::OnDisable() {
  for (auto it = listEnemies_.rbegin(); it != listEnemies_.rend(); ++it)
    if (Enemy* enemy = it->Get()) enemy->Node()->GetWorld()->Destroy(enemy->Node());
}

void Chapter::OnDestroy() {
  for (auto& [spawner, token] : spawnTokens_)
    if (EnemySpawner* alive = spawner.Get()) alive->Spawn.Unsubscribe(token);
  spawnTokens_.clear();
}

void Chapter::OnAfterUpdate() {
  if (!drawPlayArea_ && !drawRunout_) return;
  if (!Engine::DebugLines::Get().KeepsEditorLines()) return;  // nobody would see the outlines
  const Engine::Vec3 origin = Node()->Position();
  auto shifted = [&origin](Engine::Box3 box) {
    box.center = box.center + origin;
    return box;
  };
  if (drawPlayArea_) {
    const Engine::Box3 area = shifted(*drawPlayArea_);
    Utils::UtilsDraw::DrawBoundsGizmos(area, Engine::Rgba::White());
    const Engine::Vec3 lo = area.Min();
    const Engine::Vec3 hi = area.Max();
    const float spaceEnd = std::min(hi.z, lo.z + characterSpaceLenght_);
    Utils::UtilsDraw::DrawBoundsGizmos(Engine::Box3::FromMinMax(lo, {hi.x, hi.y, spaceEnd}), Engine::Rgba::Red());
  }
  if (drawRunout_) Utils::UtilsDraw::DrawBoundsGizmos(shifted(*drawRunout_), RUNOUT_COLOR);
}

void Chapter::OnCheckContent() {
  // Every spawner of the subtree feeds the chapter, and every enemy under the own-enemies root
  // belongs to it, as soon as one of them is missing from its list.
  const auto spawners = Node()->GetComponentsInChildren<EnemySpawner>(true);
  if (!AllListed(spawners, spawners_)) spawners_ = ToRefs(spawners);
  if (Engine::SceneNode* root = chapterEnemiesRoot_.Get()) {
    const auto enemies = root->GetComponentsInChildren<Enemy>(true);
    if (!AllListed(enemies, chapterEnemies_)) chapterEnemies_ = ToRefs(enemies);
  }

  const bool stored = minBounds != maxBounds;
  if (!stored || Engine::Assets::IsValidating()) MeasureBounds(stored);

  if (!drawPlayArea_ && stored) {
    // Nothing measured: the editor view shows what the stored bounds imply.
    const float runout = levels_ ? levels_->RunoutSpaceLenght() : 0.0f;
    const Engine::Vec3 areaMax{maxBounds.x, std::max(minBounds.y, maxBounds.y), std::max(minBounds.z, maxBounds.z - runout)};
    drawPlayArea_ = Engine::Box3::FromMinMax(minBounds, areaMax);
    drawRunout_ = Engine::Box3::FromMinMax({minBounds.x, 0.0f, areaMax.z}, {maxBounds.x, 0.0f, maxBounds.z});
  }
}

void Chapter::MeasureBounds(bool stored) {
  const std::string path = Utils::EngineExtensions::GetPathToGO(Node());
  if (!activeGameZone_ || !levels_) {
    // Stored bounds stand on their own; without them there is nothing to measure with.
    if (stored) return;
    throw Engine::ArgumentError("The chapter '" + path + "' leaves its bounds out, so it needs " +
                                (!activeGameZone_ ? "an activeGameZone" : "levels") + " to measure them");
  }

  const Engine::Box3 area = PlayAreaBounds();
  const float runout = levels_->RunoutSpaceLenght();
  // The run-out space lies in front of the play area, as wide as it, on the ground.
  const Engine::Box3 runSpace({area.center.x, 0.0f, area.Max().z + runout * 0.5f}, {area.Size().x, 0.0f, runout});
  const Engine::Vec3 measuredMin = area.Min();
  const Engine::Vec3 measuredMax = runSpace.Max();
  drawPlayArea_ = area;
  drawRunout_ = runSpace;

  if (!stored) {
    minBounds = measuredMin;
    maxBounds = measuredMax;
    SizePlane();
  } else if (!Near(minBounds, measuredMin) || !Near(maxBounds, measuredMax)) {
    Engine::Log::Warning("The stored bounds of the chapter '" + path + "' (" + Describe(minBounds) + " to " +
                         Describe(maxBounds) + ") differ from those of its play area and run-out (" +
                         Describe(measuredMin) + " to " + Describe(measuredMax) + "); leave them out to have them measured");
  }
}

Engine::Box3 Chapter::PlayAreaBounds() const {
  // The scratch world is current while it lives; the chapter's own world is current again after.
  Engine::World scratch;
  Engine::SceneNode* holder = scratch.CreateNode("PlayAreaProbe");
  holder->SetActive(false);
  Engine::SceneNode* instance = activeGameZone_->InstantiateIn(scratch, holder);
  const auto* zone = instance->GetComponent<Gameplay::ActiveGameZone>();
  if (zone == nullptr) throw Engine::ArgumentError("The activeGameZone of the chapter '" + Utils::EngineExtensions::GetPathToGO(Node()) + "' has no ActiveGameZone");
  return zone->GetBounds();
}

void Chapter::SizePlane() {
  Engine::SceneNode* plane = planeTransform_.Get();
  if (plane == nullptr) return;
  // The plane covers the chapter from its node to the far edge of the run-out.
  const Engine::Vec3 position = plane->Position();
  plane->SetPosition({position.x, position.y, Node()->Position().z + maxBounds.z * 0.5f});
  const Engine::Vec3 scale = plane->LocalScale();
  plane->SetLocalScale({scale.x, scale.y, maxBounds.z / PLANE_SIZE});
}

}  // namespace Corvane::Gameplay::LevelSystem
