// The chunk stream: set-up, choosing chunks by order and range, counting the chunks entered,
// adding and removing by the viewpoint, the end of the stream, what a broken chunk does, and
// chunks prepared ahead of the frame they enter in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChunksTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/chunks/Chunk.h"
#include "game/chunks/ChunksManager.h"
#include "game/chunks/PreparedChunks.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::ChunksSystem::Testing {
namespace {

using Engine::Vec3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A look-ahead so long that every update adds one chunk, and no removal ever: each update is one
// more stage.
constexpr float EVERY_FRAME = 1000.0f;

class ChunksManagerTest : public ChunksTest {
 protected:
  std::unique_ptr<ChunksManager> Make(std::vector<std::shared_ptr<const ChunksConfig>> configs,
                                      float minDistanceToUpdateChunk = EVERY_FRAME,
                                      float distanceExtendChunkToDelete = EVERY_FRAME,
                                      std::shared_ptr<PreparedChunks> prepared = nullptr) {
    return std::make_unique<ChunksManager>(std::move(configs), root, minDistanceToUpdateChunk, distanceExtendChunkToDelete,
                                           std::move(prepared));
  }
  // Every chunk of the configurations, loaded.
  static std::shared_ptr<PreparedChunks> PrepareAll(std::vector<std::shared_ptr<const ChunksConfig>> configs) {
    auto prepared = std::make_shared<PreparedChunks>(std::move(configs));
    while (prepared->PrepareNext()) {
    }
    return prepared;
  }
  // Set-up, then one update per further stage, viewpoint at the origin.
  std::vector<std::string> Generate(ChunksManager& manager, int stages) {
    manager.Setup({});
    for (int i = 2; i < stages; ++i) manager.UpdateChunks({});
    return Names(*manager.Flows()[0]);
  }
};

TEST_F(ChunksManagerTest, SetupGivesEveryStreamTwoAbuttingChunksFromZeroOnTheZAxis) {
  auto manager = Make({Config({Open("A")}), Config({Open("B")}, {}, ChunkType::None)}, 0.0f, 0.0f);
  std::vector<int> indices;
  manager->Flows()[0]->OnChangeChunkIndex.Subscribe([&](int index) { indices.push_back(index); });

  manager->Setup({3, 4, 100});  // nothing entered yet: the start position does not move the chunks

  ASSERT_EQ(manager->Flows().size(), 2u);
  EXPECT_EQ(manager->Flows()[0]->Type(), ChunkType::Chapter);
  EXPECT_EQ(manager->Flows()[1]->Type(), ChunkType::None);
  EXPECT_THAT(indices, ElementsAre(1, 2));
  for (size_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    const auto& flow = FlowOf(*manager, s);
    ASSERT_EQ(flow.Chunks().size(), 2u);
    EXPECT_EQ(flow.GeneratedChunksCounter(), 2u);
    EXPECT_EQ(flow.LastAddChunk(), flow.Chunks()[1].Get());
    const Chunk& first = *flow.Chunks()[0];
    const Chunk& second = *flow.Chunks()[1];
    EXPECT_FLOAT_EQ(first.GetEdgeMinCoordinate(ChunksDirection::Forward), 0.0f);
    EXPECT_FLOAT_EQ(second.GetEdgeMinCoordinate(ChunksDirection::Forward), first.GetEdgeMaxCoordinate(ChunksDirection::Forward));
    for (const Chunk* chunk : {&first, &second}) {
      EXPECT_EQ(chunk->Node()->Parent(), root);
      EXPECT_EQ(chunk->Node()->Position().x, 0.0f);  // B's template sits at (4, 1, 0)
      EXPECT_EQ(chunk->Node()->Position().y, 0.0f);
    }
  }
  // A (back offset 10) at z 10 and 30; B (back offset 5, 20 long) at z 5 and 25.
  EXPECT_FLOAT_EQ(FlowOf(*manager, 0).Chunks()[1]->Node()->Position().z, 30.0f);
  EXPECT_FLOAT_EQ(FlowOf(*manager, 1).Chunks()[1]->Node()->Position().z, 25.0f);
  // The chunk assets stay prepared for the streams' later chunks, and go with the manager.
  EXPECT_TRUE(Engine::Assets::IsLoaded("Chunks/A"));
  manager.reset();
  EXPECT_FALSE(Engine::Assets::IsLoaded("Chunks/A"));
  EXPECT_FALSE(Engine::Assets::IsLoaded("Chunks/B"));
}

TEST_F(ChunksManagerTest, SetupAgainDestroysTheChunksItHeldAndStartsFromZero) {
  auto manager = Make({Config({Open("A")})}, 0.0f, 0.0f);
  manager->Setup({});
  Engine::Ref<Chunk> old = FlowOf(*manager).Chunks()[0];
  manager->UpdateChunks({0, 0, 15});
  ASSERT_EQ(FlowOf(*manager).CompletedChunksCounter(), 1u);

  manager->Setup({0, 0, 15});
  Frames(1);

  const auto& flow = FlowOf(*manager);
  EXPECT_FALSE(old);
  EXPECT_EQ(flow.GeneratedChunksCounter(), 2u);
  EXPECT_EQ(flow.CompletedChunksCounter(), 0u);
  EXPECT_EQ(flow.CurrentChunkIndex(), 4);  // the index counts every chunk ever added
  EXPECT_EQ(root->ChildCount(), 2);
  EXPECT_FLOAT_EQ(flow.LastAddChunk()->GetEdgeMinCoordinate(ChunksDirection::Forward), 20.0f);
}

TEST_F(ChunksManagerTest, OrderEntriesWinOverRangesStageByStage) {
  // Stages 0..2 are fixed (listed out of order, a second entry for stage 1 and a negative one
  // ignored) although A's range admits them; stage 3 has no entry and only D's range admits it.
  auto manager = Make({Config({ChunkInfo("A", {0, 2}), ChunkInfo("D", {3, 0})},
                              {{"B", 1}, {"A", 1}, {"C", 0}, {"C", 2}, {"A", -1}})});
  EXPECT_THAT(Generate(*manager, 4), ElementsAre("C", "B", "C", "D"));
  EXPECT_EQ(FlowOf(*manager).LastId(), "D");
}

TEST_F(ChunksManagerTest, ARangePickNeverRepeatsTheIdChosenJustBefore) {
  // Stage 0 is A by order; from then on A and B are both admitted, but never twice in a row.
  auto manager = Make({Config({Open("A"), Open("B")}, {{"A", 0}})});
  EXPECT_THAT(Generate(*manager, 7), ElementsAre("A", "B", "A", "B", "A", "B", "A"));
}

TEST_F(ChunksManagerTest, NoAdmissibleChunkAmongThreeOrMoreLogsAndGivesTheFirst) {
  Engine::CapturingLogSink log;
  auto manager = Make({Config({ChunkInfo("D", {0, 2}), ChunkInfo("A", {0, 2}), ChunkInfo("B", {1, 2})},
                              {{"A", 0}, {"B", 1}, {"C", 2}})});

  EXPECT_THAT(Generate(*manager, 4), ElementsAre("A", "B", "C", "D"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Chunk is not found for stage 3 and will be given first chunk"), 1);
  EXPECT_EQ(FlowOf(*manager).LastId(), "C");  // the fallback leaves the last id alone
}

TEST_F(ChunksManagerTest, OneOrTwoChunksAreReusedAtEveryStageWithoutAnError) {
  Engine::CapturingLogSink log;
  // A single chunk, admitted only at stages 0 and 1, still fills every stage.
  auto single = Make({Config({ChunkInfo("A", {0, 1})})});
  EXPECT_THAT(Generate(*single, 6), ElementsAre("A", "A", "A", "A", "A", "A"));

  // Two chunks past their ranges: a random pick among both, repeats allowed.
  auto pair = Make({Config({ChunkInfo("A", {0, 1}), ChunkInfo("B", {0, 1})})});
  std::vector<std::string> names = Generate(*pair, 40);
  int repeats = 0;
  for (size_t i = 1; i < names.size(); ++i) repeats += names[i] == names[i - 1];
  EXPECT_GT(std::count(names.begin(), names.end(), "A"), 0);
  EXPECT_GT(std::count(names.begin(), names.end(), "B"), 0);
  EXPECT_GT(repeats, 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(ChunksManagerTest, AStreamWithNoChunksAndNoOrderEntryFailsWithAnIndexError) {
  auto manager = Make({Config({}, {{"A", 0}})});
  EXPECT_THROW(manager->Setup({}), Engine::IndexOutOfRangeError);  // stage 1 has nothing
  EXPECT_EQ(FlowOf(*manager).Chunks().size(), 1u);
}

TEST_F(ChunksManagerTest, CompletedChunksCountTheSpansEnteredWithStrictEdges) {
  // A and A span [0, 20] and [20, 40].
  auto manager = Make({Config({Open("A")})}, 0.0f, EVERY_FRAME);
  manager->Setup({});
  const auto& flow = FlowOf(*manager);
  const Engine::Ref<Chunk> first = flow.Chunks()[0], second = flow.Chunks()[1];

  struct Step {
    float z;
    uint32_t completed;
  };
  const Step steps[] = {{0, 0}, {15, 1}, {19.9f, 1}, {0.5f, 1}, {20, 1}, {20.5f, 2}, {39, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.z);
    manager->UpdateChunks({0, 0, step.z});
    EXPECT_EQ(flow.CompletedChunksCounter(), step.completed);
    EXPECT_EQ(flow.CurrentChunkNumber(), static_cast<int>(step.completed) + 1);
  }
  EXPECT_TRUE(flow.LastCompletedChunk() == second);
  EXPECT_FALSE(flow.LastCompletedChunk() == first);
}

TEST_F(ChunksManagerTest, AChunkIsAddedOnceTheViewpointIsCloserThanTheLookAheadToTheNewestBackEdge) {
  // Long chunks span [0, 40] and [40, 80]: with a look-ahead of 30, z must pass 10.
  auto manager = Make({Config({Open("Long")})}, 30.0f, EVERY_FRAME);
  manager->Setup({});
  const auto& flow = FlowOf(*manager);

  manager->UpdateChunks({0, 0, 10});
  EXPECT_EQ(flow.CurrentChunkIndex(), 2);
  manager->UpdateChunks({0, 0, 10.01f});
  EXPECT_EQ(flow.CurrentChunkIndex(), 3);
  EXPECT_FLOAT_EQ(flow.LastAddChunk()->GetEdgeMinCoordinate(ChunksDirection::Forward), 80.0f);
  manager->UpdateChunks({0, 0, 10.01f});
  EXPECT_EQ(flow.CurrentChunkIndex(), 3);

  // Far ahead of every chunk, still one addition per update.
  manager->UpdateChunks({0, 0, 500});
  EXPECT_EQ(flow.CurrentChunkIndex(), 4);
}

TEST_F(ChunksManagerTest, TheOldestChunkGoesOnceTheViewpointIsFarEnoughPastItsFrontEdge) {
  // A and A span [0, 20] and [20, 40]; removal 5 past the front edge: z must pass 25.
  auto manager = Make({Config({Open("A")})}, 0.0f, 5.0f);
  manager->Setup({});
  const auto& flow = FlowOf(*manager);
  const Engine::Ref<Chunk> oldest = flow.Chunks()[0];
  int completions = 0;
  manager->Flows()[0]->OnChunkCompleted.Subscribe([&](Chunk*) { ++completions; });

  manager->UpdateChunks({0, 0, 25});
  EXPECT_TRUE(flow.Chunks()[0] == oldest);
  manager->UpdateChunks({0, 0, 25.01f});
  EXPECT_FALSE(flow.Chunks()[0] == oldest);
  ASSERT_TRUE(oldest);  // the node goes at the end of the frame; the stream no longer listens
  oldest->Completed.Raise(oldest.Get());
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_FALSE(oldest);

  // Far past every chunk, one removal per update.
  for (int i = 0; i < 3; ++i) {
    const int removedBefore = flow.CurrentChunkIndex() - static_cast<int>(flow.Chunks().size());
    manager->UpdateChunks({0, 0, 500});
    EXPECT_EQ(flow.CurrentChunkIndex() - static_cast<int>(flow.Chunks().size()), removedBefore + 1);
  }
}

TEST_F(ChunksManagerTest, ChunksDestroyedElsewhereAreDroppedAndTheStreamRestartsAtTheViewpoint) {
  auto manager = Make({Config({Open("A")})}, 0.0f, EVERY_FRAME);
  manager->Setup({});
  manager->UpdateChunks({0, 0, 15});
  const auto& flow = FlowOf(*manager);
  ASSERT_EQ(flow.CompletedChunksCounter(), 1u);

  Utils::EngineExtensions::DestroyAllChildren(root);  // what the level run does when it ends
  Frames(1);
  EXPECT_TRUE(flow.IsLastChunkDestroyed());

  manager->UpdateChunks({0, 0, 15});
  // With a chunk entered, a fresh chunk goes to |z + back offset| = |15 + 10|.
  ASSERT_NE(flow.LastAddChunk(), nullptr);
  EXPECT_FLOAT_EQ(flow.LastAddChunk()->Node()->Position().z, 25.0f);
  manager->UpdateChunks({0, 0, 15});
  manager->UpdateChunks({0, 0, 15});
  for (const auto& chunk : flow.Chunks()) EXPECT_TRUE(chunk);
}

TEST_F(ChunksManagerTest, TheOrderListsLengthDecidesWhichCompletionEndsTheStream) {
  auto manager = Make({Config({Open("A")}, {{"A", 0}, {"A", 1}, {"A", 2}, {"A", 3}})});
  manager->Setup({});
  auto& flow = FlowOf(*manager);
  std::vector<Chunk*> completed;
  int ended = 0;
  flow.OnChunkCompleted.Subscribe([&](Chunk* chunk) { completed.push_back(chunk); });
  flow.OnChunkEnded.Subscribe([&] { ++ended; });

  for (uint32_t entered = 0; entered <= 4; ++entered) {
    SCOPED_TRACE(entered);
    completed.clear();
    ended = 0;
    flow.SetCompletedChunksCounter(entered);
    // Whichever chunk reports it: the oldest one here.
    Chunk* chunk = flow.Chunks()[0].Get();
    chunk->Completed.Raise(chunk);
    EXPECT_EQ(ended, entered == 3 ? 1 : 0);
    if (entered == 3)
      EXPECT_TRUE(completed.empty());
    else
      EXPECT_THAT(completed, ElementsAre(chunk));
  }
}

TEST_F(ChunksManagerTest, NextChunkPositionIsThatOfTheFollowingChunk) {
  auto manager = Make({Config({Open("A")})});
  manager->Setup({});
  const IFlow& flow = *manager->Flows()[0];
  const Chunk* first = flow.Chunks()[0].Get();
  const Chunk* newest = flow.Chunks()[1].Get();

  EXPECT_EQ(flow.GetNextChunkPositionAfter(first), Vec3(0, 0, 30));
  try {
    flow.GetNextChunkPositionAfter(newest);
    ADD_FAILURE() << "the newest chunk has no successor";
  } catch (const Engine::NotSupportedError& e) {
    EXPECT_STREQ(e.what(), "<color=red>Made chunk <color=white>Chunks/A</color> difficult</color>");
  }
  // A chunk the stream does not hold counts as "before the first".
  Chunk* stray = world.CreateNode("Stray", root)->AddComponent<Chunk>();
  EXPECT_EQ(flow.GetNextChunkPositionAfter(stray), Vec3(0, 0, 10));
}

TEST_F(ChunksManagerTest, DestroyRemovesEveryChunkAndStopsListening) {
  auto manager = Make({Config({Open("A")})});
  manager->Setup({});
  const Engine::Ref<Chunk> chunk = manager->Flows()[0]->Chunks()[0];
  int completions = 0;
  manager->Flows()[0]->OnChunkCompleted.Subscribe([&](Chunk*) { ++completions; });

  manager->Destroy();
  EXPECT_TRUE(manager->Flows()[0]->Chunks().empty());
  chunk->Completed.Raise(chunk.Get());
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(root->ChildCount(), 0);
}

// A chunk that keeps a completion event of its own, the way a chapter does.
class OwnEventChunk : public Chunk {
 public:
  Engine::EventToken SubscribeCompleted(CompletedHandler handler) override { return Completed.Subscribe(std::move(handler)); }
  bool UnsubscribeCompleted(Engine::EventToken token) override { return Completed.Unsubscribe(token); }
  Engine::Event<Chunk*> Completed;
};

TEST_F(ChunksManagerTest, TheStreamListensThroughTheChunksOverridableSubscription) {
  ChunksManager::ChunksFlow flow(Config({Open("A")}));
  auto* chunk = world.CreateNode("Own", root)->AddComponent<OwnEventChunk>();
  int completions = 0;
  flow.OnChunkCompleted.Subscribe([&](Chunk* c) { completions += c == chunk; });

  flow.AddChunk(chunk);
  chunk->Chunk::Completed.Raise(chunk);  // the base event is not the one listened to
  EXPECT_EQ(completions, 0);
  chunk->Completed.Raise(chunk);
  EXPECT_EQ(completions, 1);

  flow.RemoveLastChunk();
  EXPECT_EQ(chunk->Completed.Count(), 0);
  EXPECT_THROW(flow.RemoveLastChunk(), Engine::ArgumentOutOfRangeError);
}

// --- configuration faults and broken chunks ---------------------------------------------------

struct BadIdCase {
  std::vector<ChunkOrderInfo> order;
  const char* expected;  // the start of the message
};

class ChunkIdConfinementTest : public ChunksManagerTest, public ::testing::WithParamInterface<BadIdCase> {};

TEST_P(ChunkIdConfinementTest, AnIdOutsideTheChunkFolderIsAConfigurationError) {
  const BadIdCase& c = GetParam();
  auto manager = Make({Config({Open("A")}, c.order)});
  try {
    manager->Setup({});
    ADD_FAILURE() << "the id was accepted";
  } catch (const Engine::ArgumentError& e) {
    EXPECT_THAT(e.what(), ::testing::StartsWith(c.expected));
  }
  EXPECT_EQ(root->ChildCount(), static_cast<int>(c.order.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, ChunkIdConfinementTest,
    ::testing::Values(BadIdCase{{{"..", 0}}, "Chunk id \"..\" of stream 0 (Chapter) at stage 0 "},
                      BadIdCase{{{"../Chunks/A", 0}}, "Chunk id \"../Chunks/A\" of stream 0 (Chapter) at stage 0 "},
                      BadIdCase{{{"Sub/A", 0}}, "Chunk id \"Sub/A\" of stream 0 (Chapter) at stage 0 "},
                      BadIdCase{{{"/etc/passwd", 0}}, "Chunk id \"/etc/passwd\" of stream 0 (Chapter) at stage 0 "},
                      BadIdCase{{{"A\\B", 0}}, "Chunk id \"A\\B\" of stream 0 (Chapter) at stage 0 "},
                      BadIdCase{{{".", 0}}, "Chunk id \".\" of stream 0 (Chapter) at stage 0 "},
                      BadIdCase{{{"", 0}}, "Chunk id \"\" of stream 0 (Chapter) at stage 0 "},
                      BadIdCase{{{"None", 0}}, "Chunk id None of stream 0 (Chapter) at stage 0 "},
                      BadIdCase{{{"A", 0}, {"../A", 1}}, "Chunk id \"../A\" of stream 0 (Chapter) at stage 1 "}));

class BrokenChunkTest : public ChunksManagerTest, public ::testing::WithParamInterface<const char*> {};

// A broken first chunk leaves the stream nothing to start from: the set-up fails with the
// chunk's error (for the level's set-up to report) and logs nothing itself.
TEST_P(BrokenChunkTest, AsTheFirstChunkFailsTheSetUpWithItsId) {
  const std::string id = GetParam();
  Engine::CapturingLogSink log;
  auto manager = Make({Config({Open("A")}, {{id, 0}})});

  try {
    manager->Setup({});
    ADD_FAILURE() << "a stream without a first chunk was set up";
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_THAT(e.what(), ::testing::StartsWith("Chunk \"" + id + "\" of stream 0 (Chapter) could not be created at stage 0: "));
  }
  const auto& flow = FlowOf(*manager);
  EXPECT_TRUE(flow.Chunks().empty());
  EXPECT_EQ(flow.GeneratedChunksCounter(), 0u);
  EXPECT_EQ(root->ChildCount(), 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// A broken later chunk is logged once with its id, adds nothing, and is tried again later.
TEST_P(BrokenChunkTest, AsALaterChunkIsLoggedWithItsIdAndAddsNothing) {
  const std::string id = GetParam();
  Engine::CapturingLogSink log;
  auto manager = Make({Config({Open("A")}, {{"A", 0}, {id, 1}})});

  manager->Setup({});  // stage 1 tried once: one line
  manager->UpdateChunks({});
  manager->UpdateChunks({});

  const auto& flow = FlowOf(*manager);
  EXPECT_THAT(Names(flow), ElementsAre("A"));
  EXPECT_EQ(flow.GeneratedChunksCounter(), 1u);
  ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
  EXPECT_THAT(log.Entries()[0].message,
              ::testing::StartsWith("Chunk \"" + id + "\" of stream 0 (Chapter) could not be created at stage 1: "));
}

INSTANTIATE_TEST_SUITE_P(Assets, BrokenChunkTest, ::testing::Values("Missing", "NoTemplate", "NotAChunk", "WrongType"));

// A scratch assets directory whose files a test writes as it goes.
class ScratchAssets {
 public:
  ScratchAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-chunks-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::create_directories(path_ / "Chunks");
  }
  ~ScratchAssets() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  void WriteChunk(const std::string& id) const {
    std::ofstream(path_ / "Chunks" / (id + ".json"))
        << R"({"$type": "ChunkAssetData", "chunk": {"name": ")" << id
        << R"(", "components": [{"type": "Chunk", "fields": {"minBounds": [0, 0, -10], "maxBounds": [0, 0, 10]}}]}})";
  }

 private:
  std::filesystem::path path_;
};

// A chunk whose asset fails is logged once and never read again: the file appearing later
// changes nothing for this stream, and its stage stays empty.
TEST_F(ChunksManagerTest, AChunkThatFailedToLoadIsReportedOnceAndNeverReadAgain) {
  ScratchAssets scratch;
  scratch.WriteChunk("A");
  Engine::Assets::SetRootDirectory(scratch.Path());
  Engine::CapturingLogSink log;
  auto manager = Make({Config({Open("A")}, {{"A", 0}, {"Late", 1}})});
  const auto& flow = FlowOf(*manager);

  manager->Setup({});
  scratch.WriteChunk("Late");
  for (int frame = 0; frame < 5; ++frame) manager->UpdateChunks({});

  EXPECT_THAT(Names(flow), ElementsAre("A"));
  EXPECT_EQ(flow.GeneratedChunksCounter(), 1u);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Chunk \"Late\" of stream 0 (Chapter) could not be created at stage 1: "), 1);
  EXPECT_FALSE(Engine::Assets::IsLoaded("Chunks/Late"));
}

// A broken chunk among those chosen by range is passed over after its one report: the stream
// goes on with the others.
TEST_F(ChunksManagerTest, ABrokenChunkIsPassedOverByTheChoiceByRange) {
  for (const char* broken : {"Missing", "NotAChunk"}) {
    SCOPED_TRACE(broken);
    Engine::CapturingLogSink log;
    // Stage 1 can only be the broken one (never A twice in a row); after it, only A is left.
    auto manager = Make({Config({Open("A"), Open(broken)}, {{"A", 0}})});
    manager->Setup({});
    for (int frame = 0; frame < 12; ++frame) manager->UpdateChunks({});

    EXPECT_EQ(Names(FlowOf(*manager)), std::vector<std::string>(13, "A"));  // 14 attempts, one failed
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, std::string("Chunk \"") + broken + "\" of stream 0 (Chapter) could not be created at stage 1: "), 1);
    manager->Destroy();
  }
}

// Prepared chunks enter without their files: the files are gone once the preparation is done,
// and the stream still makes every chunk, in the order it makes them from the disk.
TEST_F(ChunksManagerTest, PreparedChunksEnterWithoutReadingTheirFiles) {
  ScratchAssets scratch;
  for (const char* id : {"A", "B", "C"}) scratch.WriteChunk(id);
  Engine::Assets::SetRootDirectory(scratch.Path());
  Engine::CapturingLogSink log;
  const auto config = Config({Open("A"), Open("B"), Open("C")}, {{"C", 0}, {"A", 1}});

  Engine::Random::Global().Seed(11);
  auto fromDisk = Make({config});
  const std::vector<std::string> expected = Generate(*fromDisk, 12);
  fromDisk->Destroy();
  fromDisk.reset();

  auto prepared = PrepareAll({config});
  EXPECT_TRUE(prepared->IsComplete());
  std::filesystem::remove_all(scratch.Path() / "Chunks");
  Engine::Assets::UnloadUnused();  // only what the preparation holds is left in memory

  Engine::Random::Global().Seed(11);
  auto manager = Make({config}, EVERY_FRAME, EVERY_FRAME, prepared);
  EXPECT_EQ(manager->Prepared(), prepared);
  EXPECT_EQ(Generate(*manager, 12), expected);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// What the set-up did not need is prepared in the frames that add and remove nothing, before
// the viewpoint asks for it.
TEST_F(ChunksManagerTest, TheStreamPreparesTheRestInFramesThatAddNothing) {
  ScratchAssets scratch;
  for (const char* id : {"A", "B", "C"}) scratch.WriteChunk(id);
  Engine::Assets::SetRootDirectory(scratch.Path());
  Engine::CapturingLogSink log;
  // The chunks span 20 each: [0, 20], [20, 40]; a look-ahead of 10 adds the third past z = 10.
  auto manager = Make({Config({Open("C")}, {{"A", 0}, {"B", 1}, {"C", 2}})}, 10.0f);
  const auto& flow = FlowOf(*manager);

  manager->Setup({});
  EXPECT_EQ(manager->Prepared()->Find("C"), nullptr);
  manager->UpdateChunks({0, 0, 5});
  EXPECT_THAT(Names(flow), ElementsAre("A", "B"));
  EXPECT_TRUE(manager->Prepared()->IsComplete());

  std::filesystem::remove_all(scratch.Path() / "Chunks");
  manager->UpdateChunks({0, 0, 15});
  EXPECT_THAT(Names(flow), ElementsAre("A", "B", "C"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// A preparation is for the very configurations it was made over; another one's is not used.
TEST_F(ChunksManagerTest, APreparationOfOtherConfigurationsIsNotUsed) {
  const auto config = Config({Open("A")});
  auto other = PrepareAll({Config({Open("A")})});
  auto manager = Make({config}, EVERY_FRAME, EVERY_FRAME, other);
  EXPECT_NE(manager->Prepared(), other);
  EXPECT_TRUE(manager->Prepared()->IsFor({config}));
}

TEST(PreparedChunksTest, TakesEachStreamsOrderedChunksByStageThenItsGeneratedOnesOnce) {
  auto first = std::make_shared<const ChunksConfig>(
      ChunkType::Chapter,
      std::vector<ChunkInfo>{ChunkInfo("D", {}), ChunkInfo("None", {}), ChunkInfo("B", {}), ChunkInfo("../E", {})},
      std::vector<ChunkOrderInfo>{{"C", 2}, {"A", 0}, {"B", 1}});
  auto second = std::make_shared<const ChunksConfig>(ChunkType::None, std::vector<ChunkInfo>{ChunkInfo("F", {})},
                                                     std::vector<ChunkOrderInfo>{{"A", 0}});
  PreparedChunks prepared({first, second});
  EXPECT_THAT(prepared.Ids(), ElementsAre("A", "B", "C", "D", "F"));
  EXPECT_TRUE(prepared.IsFor({first, second}));
  EXPECT_FALSE(prepared.IsFor({first}));
}

}  // namespace
}  // namespace Corvane::ChunksSystem::Testing
