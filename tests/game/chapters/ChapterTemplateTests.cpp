/*
 * Loads chapter templates from the test data and checks what loading and validation derive from
 * them: bounds, ground placement and the lists of waves, enemies and spawners. The fixture points
 * the asset root at the chapter data before each test and puts the old root back afterwards, so
 * templates are named by their short id. Most tests instantiate one chapter under a shared root
 * node and inspect it. Others feed a template to the chunk stream, expect a load to fail, or run
 * the content check over the whole directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/core/SceneNode.h"
#include "game/chunks/ChunkAssetData.h"
#include "game/chunks/ChunksConfig.h"
#include "game/chunks/ChunksManager.h"
#include "game/gameplay/levels/Chapter.h"
#include "support/TestWorld.h"

namespace Corvane::Gameplay::LevelSystem {
namespace {

using Engine::Vec3;

// The checks don't stop at the first failure, so one run reports each axis that is off by more
// than 1e-4.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// An empty reference becomes "-" and keeps its place, so a hole in a list shows up as a mismatch
// at its position instead of a null dereference.
template <class T>
std::vector<std::string> NamesOf(const std::vector<Engine::Ref<T>>& refs) {
  std::vector<std::string> names;
  for (const auto& ref : refs) names.push_back(ref ? ref->Node()->Name() : "-");
  return names;
}

// The chapter templates under tests/data/chapters: a play area 8 wide and 12 deep from its node,
// a run-out of 6.
class ChapterTemplateTest : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override {
    // The asset root is shared by the whole process, so it is saved here and restored in TearDown;
    // otherwise later tests would look for their assets in the chapter data.
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Assets::SetRootDirectory(std::filesystem::path(CORVANE_TEST_DATA_DIR) / "chapters");
    root = world.CreateNode("Chunks");
  }
  void TearDown() override { Engine::Assets::SetRootDirectory(previousRoot_); }

  Chapter* Instantiate(const std::string& id) {
    auto asset = Engine::Assets::Load<ChunksSystem::ChunkAssetData>("Chunks/" + id);
    auto* chapter = dynamic_cast<Chapter*>(asset->Chunk().Instantiate(root));
    // ASSERT_NE can't be used in a function that returns a value, so a failed cast is only
    // recorded here and null is returned. Callers assert on the result before using it.
    EXPECT_NE(chapter, nullptr) << id << " is not a chapter";
    return chapter;
  }

  Engine::SceneNode* root = nullptr;

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(ChapterTemplateTest, LeftOutBoundsAreMeasuredFromThePlayAreaAndTheRunout) {
  Chapter* chapter = Instantiate("Measured");
  ASSERT_NE(chapter, nullptr);
  // Width 8 centred on the node gives x from -4 to 4; depth 12 plus the run-out of 6 gives z from
  // 0 to 18.
  ExpectNear(chapter->MinBounds(), {-4, 0, 0});
  ExpectNear(chapter->MaxBounds(), {4, 0, 18});

  // The ground stretches from the chapter's node to the end of the run-out.
  Engine::SceneNode* ground = chapter->Node()->Find("Ground");
  // The middle of the stretch from 0 to 18 is z = 9, and a scale of 1.8 over a length of 18 means
  // ten units of length for one of scale.
  ExpectNear(ground->Position(), {1, -0.5f, 9});
  ExpectNear(ground->LocalScale(), {2, 1, 1.8f});
}

TEST_F(ChapterTemplateTest, ValidationFillsWavesSpawnersAndOwnEnemiesFromTheTree) {
  Chapter* chapter = Instantiate("Measured");
  ASSERT_NE(chapter, nullptr);
  // ElementsAre compares order as well, and "B" before "A" rules out a list sorted by name.
  EXPECT_THAT(NamesOf(chapter->WavesData()[0].Wave()->Enemies()), ::testing::ElementsAre("B", "A"));
  EXPECT_THAT(NamesOf(chapter->ChapterEnemies()), ::testing::ElementsAre("Guard", "Nest"));
  EXPECT_THAT(NamesOf(chapter->Spawners()), ::testing::ElementsAre("Nest"));
  // Own enemies first, then the first wave's; the second wave waits switched off.
  EXPECT_THAT(NamesOf(chapter->AllEnemies()), ::testing::ElementsAre("Guard", "Nest", "B", "A"));
  EXPECT_FALSE(chapter->Node()->Find("Waves/Second")->ActiveSelf());
}

TEST_F(ChapterTemplateTest, MeasuredChaptersFollowEachOtherInTheStream) {
  // The same template is listed twice, so the second chapter's position depends on the measured
  // length of the first: it starts at 0 + 18 = 18.
  auto config = std::make_shared<const ChunksSystem::ChunksConfig>(
      ChunksSystem::ChunkType::Chapter, std::vector<ChunksSystem::ChunkInfo>{},
      std::vector<ChunksSystem::ChunkOrderInfo>{{"Measured", 0}, {"Measured", 1}});
  ChunksSystem::ChunksManager manager({config}, root, 30, 12);
  manager.Setup({0, 15, -7});
  const auto& chunks = manager.Flows().at(0)->Chunks();
  ASSERT_EQ(chunks.size(), 2u);
  ExpectNear(chunks[0]->Node()->Position(), {0, 0, 0});
  ExpectNear(chunks[1]->Node()->Position(), {0, 0, 18});
}

// The stored depth of 30 stands although it disagrees with the play area, and the ground stays at
// z = 4 with scale 1 instead of being stretched to the middle of the bounds at 15.
TEST_F(ChapterTemplateTest, StoredBoundsAndGroundAreKept) {
  Chapter* chapter = Instantiate("Stored");
  ASSERT_NE(chapter, nullptr);
  ExpectNear(chapter->MinBounds(), {-5, 0, 0});
  ExpectNear(chapter->MaxBounds(), {5, 0, 30});
  Engine::SceneNode* ground = chapter->Node()->Find("Ground");
  ExpectNear(ground->Position(), {0, 0, 4});
  ExpectNear(ground->LocalScale(), {1, 1, 1});
}

TEST_F(ChapterTemplateTest, BoundsLeftOutWithoutAPlayAreaAreAContentError) {
  try {
    Engine::Assets::Load<ChunksSystem::ChunkAssetData>("Chunks/Unmeasurable");
    // Reached only if loading throws nothing. An exception of another type isn't caught below and
    // fails the test as well.
    FAIL() << "the chapter loaded";
  } catch (const Engine::ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Chunks/Unmeasurable.json"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("needs an activeGameZone"));
  }
}

TEST_F(ChapterTemplateTest, ContentCheckReportsStoredBoundsThatDisagreeWithThePlayArea) {
  const Engine::ValidationReport report = Engine::AssetValidator::Run();
  std::vector<std::string> problems;
  for (const auto& problem : report.problems) problems.push_back(problem.ToString());
  // The match must be complete, so the measured chapter may not add a problem of its own.
  // Disagreeing bounds are a warning, as that chapter still loads; missing bounds without a play
  // area are an error.
  EXPECT_THAT(problems, ::testing::UnorderedElementsAre(
                            ::testing::AllOf(::testing::StartsWith("warning: Chunks/Stored.json"),
                                             ::testing::HasSubstr("differ from those of its play area")),
                            ::testing::StartsWith("error: Chunks/Unmeasurable.json")));
}

}  // namespace
}  // namespace Corvane::Gameplay::LevelSystem
