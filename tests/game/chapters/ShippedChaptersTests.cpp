// The chapters the game ships under assets/Chunks and the level streams that name them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/tween/PathTweenComponent.h"
#include "game/chunks/ChunkAssetData.h"
#include "game/chunks/ChunksConfig.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/enemies/motion/BasePathMotionComponent.h"
#include "game/gameplay/enemies/motion/WaitPathMotionComponent.h"
#include "game/gameplay/levels/Chapter.h"
#include "game/gameplay/triggers/BulletsDestructor.h"
#include "game/gameplay/triggers/EnemyActivator.h"
#include "game/gameplay/triggers/EnemyDeactivator.h"
#include "game/gameplay/triggers/EnemyShredder.h"
#include "game/gameplay/zone/ActiveGameZone.h"
#include "support/TestWorld.h"

namespace Corvane::Gameplay::LevelSystem {
namespace {

using Gameplay::Enemies::Enemy;

const char* const LEVEL_STREAMS[] = {"Configs/Levels/Level1", "Configs/Levels/Level2"};

bool IsChunkFile(const std::string& path) { return path.rfind("Chunks/", 0) == 0; }

class ShippedChaptersTest : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override {
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
    Engine::PhysicsLayers::LoadDefault();  // content names the game's layers
    root = world.CreateNode("Chunks");
  }
  void TearDown() override {
    Engine::PhysicsLayers::Reset();
    Engine::Assets::SetRootDirectory(previousRoot_);
  }

  static std::vector<std::string> ChapterIds() {
    std::vector<std::string> ids;
    for (const std::string& path : Engine::Assets::List("Chunks")) ids.push_back(path.substr(std::string("Chunks/").size()));
    return ids;
  }
  // The box of the collider on the volume component's own node.
  template <class V>
  static Engine::Box3 VolumeBox(const Chapter& chapter) {
    V* volume = chapter.Node()->GetComponentInChildren<V>(true);
    EXPECT_NE(volume, nullptr) << "no " << typeid(V).name();
    if (volume == nullptr) return {};
    auto* collider = volume->Node()->template GetComponent<Engine::Collider>();
    EXPECT_TRUE(collider != nullptr && collider->IsTrigger());
    return collider != nullptr ? collider->Bounds() : Engine::Box3{};
  }

  Engine::SceneNode* root = nullptr;

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(ShippedChaptersTest, EveryLevelStreamNamesShippedChaptersStageByStage) {
  const std::vector<std::string> ids = ChapterIds();
  for (const char* level : LEVEL_STREAMS) {
    SCOPED_TRACE(level);
    auto config = Engine::Assets::Load<ChunksSystem::ChunksConfig>(level);
    EXPECT_EQ(config->ChunkType(), ChunksSystem::ChunkType::Chapter);
    EXPECT_GT(config->ChunkCp(), 0.0f) << "the menu shows a recommended CP";
    ASSERT_FALSE(config->Order().empty());
    for (size_t stage = 0; stage < config->Order().size(); ++stage) {
      const auto& entry = config->Order()[stage];
      EXPECT_EQ(entry.Order(), static_cast<int>(stage)) << "one chapter per stage, in order";
      ASSERT_TRUE(entry.ID().has_value());
      EXPECT_THAT(ids, ::testing::Contains(*entry.ID()));
    }
    // Past the ordered chapters the stream still needs a chapter to put ahead of the last one.
    ASSERT_FALSE(config->Chunks().empty());
    for (const auto& info : config->Chunks()) {
      if (info.ID()) {
        EXPECT_THAT(ids, ::testing::Contains(*info.ID()));
      }
    }
  }
}

TEST_F(ShippedChaptersTest, EveryChapterOpensAllItsWavesAndKeepsItsEnemiesInsideItsOwnSpan) {
  const std::vector<std::string> ids = ChapterIds();
  ASSERT_FALSE(ids.empty());
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    auto asset = Engine::Assets::Load<ChunksSystem::ChunkAssetData>("Chunks/" + id);
    auto* chapter = dynamic_cast<Chapter*>(asset->Chunk().Instantiate(root));
    ASSERT_NE(chapter, nullptr);

    // The play area starts at the chapter's node, and the chapter reaches past it.
    EXPECT_NEAR(chapter->MinBounds().z, 0.0f, 1e-4f);
    EXPECT_GT(chapter->MaxBounds().z, chapter->MinBounds().z);

    const auto& waves = chapter->WavesData();
    ASSERT_FALSE(waves.empty());
    for (size_t i = 0; i < waves.size(); ++i) {
      ASSERT_NE(waves[i].Wave(), nullptr) << "entry " << i;
      EXPECT_FALSE(waves[i].Wave()->Enemies().empty()) << "wave " << i << " brings nobody";
      if (i + 1 < waves.size()) {
        EXPECT_TRUE(waves[i].IsByTimeout() || waves[i].IsByLeftSpawnCount()) << "wave " << i << " never lets the next open";
      }
    }

    const std::vector<Enemy*> enemies = chapter->Node()->GetComponentsInChildren<Enemy>(true);
    for (const EnemyRef& tower : chapter->EnemyTowers())
      EXPECT_THAT(enemies, ::testing::Contains(tower.Get())) << "a tower outside the chapter";

    // Every enemy starts inside its own chapter's span, where no other chapter's volumes reach,
    // and not already on its way out of the deactivator.
    const Engine::Box3 deactivator = VolumeBox<Triggers::EnemyDeactivator>(*chapter);
    VolumeBox<Triggers::EnemyShredder>(*chapter);
    VolumeBox<Triggers::EnemyActivator>(*chapter);
    VolumeBox<Triggers::BulletsDestructor>(*chapter);
    const float back = chapter->GetEdgeMinCoordinate(ChunksSystem::ChunksDirection::Forward);
    const float front = chapter->GetEdgeMaxCoordinate(ChunksSystem::ChunksDirection::Forward);
    for (Enemy* enemy : enemies) {
      SCOPED_TRACE(enemy->Node()->Name());
      auto* collider = enemy->Node()->GetComponent<Engine::Collider>();
      ASSERT_NE(collider, nullptr) << "no collider on the enemy's own node";
      const Engine::Box3 box = collider->Bounds();
      EXPECT_TRUE(deactivator.Contains(box.Min())) << "starts deactivated";
      EXPECT_GT(box.Min().z, back);
      EXPECT_LT(box.Max().z, front);
    }
    world.DestroyNow(chapter->Node());
  }
}

// An enemy that runs a path once and then stands still must stop where the hero can still shoot
// it: in front of the hero's border, with room for the crossbows and a bolt's flight. One that
// came to rest beside or behind the hero could never be hit, and its chapter would never end.
TEST_F(ShippedChaptersTest, EveryPathEndsInFrontOfTheHerosBorder) {
  // The hero stands at least this far in front of its border's back edge once its crossbows are
  // counted, and a bolt needs a little flight before it can strike.
  constexpr float SHOT_ROOM = 2.0f;
  auto playArea = Engine::Assets::LoadTemplate("Prefabs/PlayArea");
  int paths = 0;
  for (const std::string& id : ChapterIds()) {
    SCOPED_TRACE(id);
    auto asset = Engine::Assets::Load<ChunksSystem::ChunkAssetData>("Chunks/" + id);
    auto* chapter = dynamic_cast<Chapter*>(asset->Chunk().Instantiate(root));
    ASSERT_NE(chapter, nullptr);
    // While the chapter is fought the play area stands on the chapter's own node.
    Engine::SceneNode* area = playArea->Instantiate(chapter->Node()->Position(), Engine::Quat::Identity());
    auto* zone = area->GetComponent<Gameplay::ActiveGameZone>();
    ASSERT_NE(zone, nullptr);
    const float borderBack = zone->CharacterBounds().Min().z;

    for (Enemy* enemy : chapter->Node()->GetComponentsInChildren<Enemy>(true)) {
      auto* motion = enemy->Node()->GetComponent<Gameplay::Enemies::BasePathMotionComponent>();
      auto* path = enemy->Node()->GetComponent<Engine::PathTweenComponent>();
      if (motion == nullptr || path == nullptr || path->wayPoints.empty()) continue;
      SCOPED_TRACE(enemy->Node()->Name());
      ++paths;
      Engine::Vec3 end = path->relative ? enemy->Node()->Position() + path->wayPoints.back() : path->wayPoints.back();
      // A waiting path is carried forward while it runs, a little more every second.
      if (dynamic_cast<Gameplay::Enemies::WaitPathMotionComponent*>(motion) != nullptr)
        end.z += Gameplay::Enemies::WaitPathMotionComponent::DRIFT_SPEED * path->Duration();
      const float halfDepth = enemy->Node()->GetComponent<Engine::Collider>()->Bounds().extents.z;
      EXPECT_GE(end.z - halfDepth, borderBack + SHOT_ROOM) << "its path ends where the hero cannot shoot it";
    }
    world.DestroyNow(area);
    world.DestroyNow(chapter->Node());
  }
  EXPECT_GT(paths, 0) << "no chapter fields a path mover";
}

TEST_F(ShippedChaptersTest, KillingEveryEnemyClearsEveryChapter) {
  struct Lethal : Entities::IDamager {
    float GetDamageValue() const override { return 1.0e6f; }
  } lethal;
  for (const std::string& id : ChapterIds()) {
    SCOPED_TRACE(id);
    auto asset = Engine::Assets::Load<ChunksSystem::ChunkAssetData>("Chunks/" + id);
    auto* chapter = dynamic_cast<Chapter*>(asset->Chunk().Instantiate(root));
    ASSERT_NE(chapter, nullptr);
    // The enemies' own behaviour looks for the level's services, which this world lacks.
    Engine::CapturingLogSink quiet;
    for (int frame = 0; frame < 240 && !chapter->IsCompleted(); ++frame) {
      std::vector<EnemyRef> targets = chapter->AllEnemies();
      targets.insert(targets.end(), chapter->EnemyTowers().begin(), chapter->EnemyTowers().end());
      for (const EnemyRef& enemy : targets)
        if (Enemy* alive = enemy.Get(); alive != nullptr && alive->Health() != nullptr) alive->HitDamage(lethal);
      Frames(1);
    }
    EXPECT_TRUE(chapter->IsCompleted());
    EXPECT_EQ(chapter->WaveNumber(), static_cast<int>(chapter->WavesData().size()));
    world.Destroy(chapter->Node());
    Frames(1);
  }
}

TEST_F(ShippedChaptersTest, ContentCheckFindsNothingWrongWithChaptersOrLevelStreams) {
  const Engine::ValidationReport report = Engine::AssetValidator::Run();
  std::vector<std::string> problems;
  for (const auto& problem : report.problems)
    if (IsChunkFile(problem.file) || problem.file.rfind("Configs/Levels/", 0) == 0) problems.push_back(problem.ToString());
  EXPECT_THAT(problems, ::testing::IsEmpty());
}

}  // namespace
}  // namespace Corvane::Gameplay::LevelSystem
