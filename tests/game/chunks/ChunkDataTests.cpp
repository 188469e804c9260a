// The chunk records, the direction helpers and the chunk's extent.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ChunksTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/math/Quat.h"
#include "game/chunks/Chunk.h"
#include "game/chunks/ChunkAssetData.h"
#include "game/chunks/ChunkGenerationRange.h"
#include "game/chunks/ChunkInfo.h"
#include "game/chunks/ChunkOrderInfo.h"
#include "game/chunks/ChunksConfig.h"
#include "game/chunks/ChunksDirectionExtensions.h"

namespace Corvane::ChunksSystem::Testing {
namespace {

using Engine::Vec3;

// Pins down the small value types behind the chunk streams and the coordinates a chunk reports for
// its edges. The first tests need no world: they run tables of cases through the direction
// helpers, the stage range and the id rule. The later ones use the chunk fixture to load
// configurations and a chunk from test content. Directions that share an axis are expected to give
// the same result throughout, and values outside the enumeration must throw.
TEST(ChunksDirectionExtensionsTest, EachDirectionReadsAndWritesItsAxisWithoutTheSign) {
  struct Case {
    ChunksDirection direction;
    float read;     // of (1, 2, 3)
    Vec3 written;   // of 5
  };
  // Opposite directions share a row because they share an axis: Backward reads 3 from (1, 2, 3),
  // not -3, and writes 5 as (0, 0, 5).
  const Case cases[] = {
      {ChunksDirection::Forward, 3, {0, 0, 5}},   {ChunksDirection::Backward, 3, {0, 0, 5}},
      {ChunksDirection::Upward, 2, {0, 5, 0}},    {ChunksDirection::Downward, 2, {0, 5, 0}},
      {ChunksDirection::Rightward, 1, {5, 0, 0}}, {ChunksDirection::Leftward, 1, {5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    EXPECT_EQ(ChunksDirectionExtensions::GetPosition(c.direction, {1, 2, 3}), c.read);
    EXPECT_EQ(ChunksDirectionExtensions::SetPosition(c.direction, 5), c.written);
  }
}

TEST(ChunksDirectionExtensionsTest, AValueOutsideTheEnumerationNamesGrade) {
  // The nearest values on either side of the six directions.
  for (int value : {-1, 6}) {
    const auto direction = static_cast<ChunksDirection>(value);
    // Written as try and catch because EXPECT_THROW would not show the parameter name. The
    // ADD_FAILURE line is reached when nothing was thrown, and an exception of another type
    // escapes and fails the test as well.
    try {
      ChunksDirectionExtensions::GetPosition(direction, {1, 2, 3});
      ADD_FAILURE() << "GetPosition accepted " << value;
    } catch (const Engine::ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "grade");
    }
    try {
      ChunksDirectionExtensions::SetPosition(direction, 5);
      ADD_FAILURE() << "SetPosition accepted " << value;
    } catch (const Engine::ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "grade");
    }
  }
}

TEST(ChunkGenerationRangeTest, AMaxOfZeroHasNoUpperBound) {
  struct Case {
    uint32_t min, max, stage;
    bool admitted;
  };
  // Both ends are inclusive: [1, 3] admits 1 and 3 but not 0 or 4. The minimum still holds when
  // the maximum is 0. 4000000000 does not fit a signed 32-bit integer, so it would be turned away
  // if the comparison were made with signed numbers.
  const Case cases[] = {
      {2, 0, 1, false}, {2, 0, 2, true},    {2, 0, 1000, true}, {0, 0, 0, true}, {0, 0, 4000000000u, true},
      {1, 3, 0, false}, {1, 3, 1, true},    {1, 3, 3, true},    {1, 3, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] at " << c.stage);
    EXPECT_EQ(ChunkGenerationRange(c.min, c.max).Contains(c.stage), c.admitted);
  }
}

TEST(ChunkIdTest, NoneReadsAsNoIdAndTheEmptyIdStaysEmpty) {
  // Just the exact spelling "None" means no id. An empty string is still an id, so the optional
  // holds a value, and lower-case "none" is an ordinary name.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"None", std::nullopt}, {"", std::string()}, {"Chapter1", std::string("Chapter1")}, {"none", std::string("none")}};
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ChunkInfo(id, {}).ID(), expected);
    EXPECT_EQ(ChunkOrderInfo(id, 0).ID(), expected);
  }
}

using ChunkContentTest = ChunksTest;

TEST_F(ChunkContentTest, StreamConfigurationsReadFromContent) {
  auto level = Engine::Assets::Load<ChunksConfig>("Configs/Level");
  EXPECT_EQ(level->ChunkType(), ChunkType::Chapter);  // left out: a chapter stream
  // Fatal, because the lines below index both entries.
  ASSERT_EQ(level->Chunks().size(), 2u);
  EXPECT_EQ(level->Chunks()[0].ID(), "A");
  EXPECT_EQ(level->Chunks()[0].Range().MIN(), 0u);
  EXPECT_EQ(level->Chunks()[0].Range().MAX(), 2u);
  EXPECT_EQ(level->Chunks()[1].ID(), std::nullopt);
  EXPECT_EQ(level->Chunks()[1].Range().MIN(), 3u);
  // A maximum of 0 leaves the range open, so the two entries meet without a gap: the first covers
  // stages 0 to 2 and this one everything from 3 on.
  EXPECT_EQ(level->Chunks()[1].Range().MAX(), 0u);
  ASSERT_EQ(level->Order().size(), 2u);
  EXPECT_EQ(level->Order()[1].ID(), "B");
  EXPECT_EQ(level->Order()[1].Order(), 2);
  EXPECT_FLOAT_EQ(level->ChunkCp(), 150.5f);

  auto scenery = Engine::Assets::Load<ChunksConfig>("Configs/Scenery");
  // A missing type reads as Chapter, as above, so a stream without a type has to say so in its
  // content.
  EXPECT_EQ(scenery->ChunkType(), ChunkType::None);
  EXPECT_TRUE(scenery->Order().empty());
}

TEST_F(ChunkContentTest, EdgesAreTheBoundsOffsetFromTheWorldPositionOnTheDirectionsAxis) {
  auto asset = Engine::Assets::Load<ChunkAssetData>("Chunks/Span");
  ASSERT_TRUE(asset->Chunk());
  Chunk* chunk = asset->Chunk().Instantiate(Vec3(0, 0, 40), Engine::Quat::Identity(), root);
  ASSERT_NE(chunk, nullptr);

  auto expectEdges = [&](ChunksDirection direction, float min, float max) {
    SCOPED_TRACE(static_cast<int>(direction));
    EXPECT_FLOAT_EQ(chunk->GetEdgeMinCoordinate(direction), min);
    EXPECT_FLOAT_EQ(chunk->GetEdgeMaxCoordinate(direction), max);
  };
  // The chunk stands at z = 40, so 30 and 70 are offsets of -10 and +30 from its position.
  // Backward gives the same minimum and maximum as Forward; the two are not swapped.
  auto expectAll = [&] {
    expectEdges(ChunksDirection::Forward, 30, 70);
    expectEdges(ChunksDirection::Backward, 30, 70);
    expectEdges(ChunksDirection::Rightward, -5, 5);
    expectEdges(ChunksDirection::Upward, 0, 0);
  };
  expectAll();
  // Plain offsets: turning or scaling the chunk does not move its edges.
  chunk->Node()->SetLocalEulerAngles({0, 90, 0});
  // If the scale counted, the z edges would become 40 - 20 = 20 and 40 + 60 = 100.
  chunk->Node()->SetLocalScale({2, 2, 2});
  expectAll();

  // The chunk does its own range check: the error names "direction", where the helpers tested
  // above name "grade".
  for (int value : {-1, 6}) {
    try {
      chunk->GetEdgeMinCoordinate(static_cast<ChunksDirection>(value));
      ADD_FAILURE() << "GetEdgeMinCoordinate accepted " << value;
    } catch (const Engine::ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "direction");
    }
    try {
      chunk->GetEdgeMaxCoordinate(static_cast<ChunksDirection>(value));
      ADD_FAILURE() << "GetEdgeMaxCoordinate accepted " << value;
    } catch (const Engine::ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "direction");
    }
  }
}

}  // namespace
}  // namespace Corvane::ChunksSystem::Testing
