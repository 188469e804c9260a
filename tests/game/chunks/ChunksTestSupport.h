#pragma once
// The fixture of the chunk tests: the chunk content under tests/data/chunks as the assets
// directory, a chunk root node, and a seeded engine generator so that random picks replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/SceneNode.h"
#include "game/chunks/ChunksConfig.h"
#include "game/chunks/ChunksManager.h"
#include "support/TestWorld.h"

namespace Corvane::ChunksSystem::Testing {

inline std::filesystem::path ChunkDataDir() { return std::filesystem::path(CORVANE_TEST_DATA_DIR) / "chunks"; }

class ChunksTest : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override {
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Assets::SetRootDirectory(ChunkDataDir());
    Engine::Random::Global().Seed(20240611);
    root = world.CreateNode("Chunks");
  }
  void TearDown() override { Engine::Assets::SetRootDirectory(previousRoot_); }

  static std::shared_ptr<const ChunksConfig> Config(std::vector<ChunkInfo> chunks, std::vector<ChunkOrderInfo> order = {},
                                                    ChunkType type = ChunkType::Chapter) {
    return std::make_shared<const ChunksConfig>(type, std::move(chunks), std::move(order));
  }
  // A chunk admitted at every stage.
  static ChunkInfo Open(std::string id) { return ChunkInfo(std::move(id), ChunkGenerationRange(0, 0)); }

  static ChunksManager::ChunksFlow& FlowOf(const ChunksManager& manager, size_t index = 0) {
    return *dynamic_cast<ChunksManager::ChunksFlow*>(manager.Flows().at(index));
  }
  // The node names of the live chunks, oldest first ("-" for one that is gone).
  static std::vector<std::string> Names(const IFlow& flow) {
    std::vector<std::string> names;
    for (const auto& chunk : flow.Chunks()) names.push_back(chunk ? chunk->Node()->Name() : "-");
    return names;
  }

  Engine::SceneNode* root = nullptr;

 private:
  std::filesystem::path previousRoot_;
};

}  // namespace Corvane::ChunksSystem::Testing
