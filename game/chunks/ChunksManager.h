#pragma once
// ChunksManager: streams chunks of level along z in front of a moving viewpoint (the follow
// camera) and removes them behind it. The level run makes one per level, over one or more
// stream configurations, and drives it every frame:
//
//   ChunksManager manager({levelConfig}, chunksRoot, minDistanceToUpdateChunk, distanceExtendChunkToDelete);
//   manager.Setup(cameraStartPosition);          // two chunks per stream
//   manager.UpdateChunks(camera->Position());    // every frame
//   manager.Destroy();                           // when the next level is set up
//
// Each stream (ChunksFlow) chooses its next chunk by the stage it is at: a chunk fixed to that
// stage by the configuration's order list wins; otherwise one is drawn at random among the
// chunks whose range admits the stage, never the id chosen just before.
//
// Chunk assets ("Chunks/<id>") come from a PreparedChunks: loaded before they are needed (the
// level run hands over the chunks it prepared before the level started; each frame in which no
// chunk is added or removed, the stream prepares one more), so the frame in which a chunk
// enters only instantiates it. A chunk asked for before it was prepared loads in that frame. A
// chunk that cannot be created is reported once and never loaded again by this manager: a
// choice by range passes over it, and a stage fixed to it by the order list stays empty.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Vec3.h"
#include "game/chunks/Chunk.h"
#include "game/chunks/ChunkAssetData.h"
#include "game/chunks/ChunksConfig.h"
#include "game/chunks/ChunksDirection.h"
#include "game/chunks/IFlow.h"
#include "game/chunks/PreparedChunks.h"

namespace Corvane::ChunksSystem {

class ChunksManager {
 public:
  // One stream: its live chunks, oldest first, and the counters that choose the next one.
  class ChunksFlow : public IFlow {
   public:
    explicit ChunksFlow(std::shared_ptr<const ChunksConfig> config);
    ~ChunksFlow() override;

    // --- IFlow ---
    ChunkType Type() const override { return config_->ChunkType(); }
    int CurrentChunkNumber() const override { return static_cast<int>(completedChunksCounter_) + 1; }
    const std::vector<Engine::Ref<Chunk>>& Chunks() const override { return chunks_; }
    // The world position of the chunk after `chunk` in the list (of the first chunk when
    // `chunk` is not listed). Engine::NotSupportedError, naming the chunk's node path, when
    // `chunk` is the newest: a chunk completed before its successor existed.
    Engine::Vec3 GetNextChunkPositionAfter(const Chunk* chunk) const override;

    const ChunksConfig& Config() const { return *config_; }
    // Every stream runs along z.
    ChunksDirection Direction() const { return ChunksDirection::Forward; }
    // The number of chunks ever added to the stream (not reset by Setup).
    int CurrentChunkIndex() const { return chunksIndex_; }

    // Chunks generated since the last Setup: the stage the next chunk is chosen for.
    uint32_t GeneratedChunksCounter() const { return generatedChunksCounter_; }
    void SetGeneratedChunksCounter(uint32_t value) { generatedChunksCounter_ = value; }
    // Chunks whose span the viewpoint has entered since the last Setup.
    uint32_t CompletedChunksCounter() const { return completedChunksCounter_; }
    void SetCompletedChunksCounter(uint32_t value) { completedChunksCounter_ = value; }
    // The id of the last chunk chosen; none at first.
    const std::optional<std::string>& LastId() const { return lastId_; }
    void SetLastId(std::optional<std::string> id) { lastId_ = std::move(id); }
    // The chunk added last (empty at first, or once gone).
    Chunk* LastAddChunk() const { return lastAddChunk_.Get(); }
    // The chunk the viewpoint entered last.
    const Engine::Ref<Chunk>& LastCompletedChunk() const { return lastCompletedChunk_; }
    void SetLastCompletedChunk(Engine::Ref<Chunk> chunk) { lastCompletedChunk_ = std::move(chunk); }
    // No chunk was added since Setup, or the one added last is gone.
    bool IsLastChunkDestroyed() const;

    // Resets the counters, the last id and the last added chunk; the list, the chunk index and
    // the last completed chunk stay.
    void Setup();
    // Appends a placed chunk, listens to its completion and raises OnChangeChunkIndex.
    void AddChunk(Chunk* newChunk);
    // Forgets the oldest chunk (its node is the caller's to destroy).
    // Engine::ArgumentOutOfRangeError ("index") when the stream holds no chunk.
    void RemoveLastChunk();
    // Stops listening to every listed chunk and empties the list.
    void Destroy();

   private:
    void ChunkOnCompleted(Chunk* chunk);
    void Unsubscribe(size_t index);

    std::shared_ptr<const ChunksConfig> config_;
    std::vector<Engine::Ref<Chunk>> chunks_;
    std::vector<Engine::EventToken> completedTokens_;  // parallel to chunks_
    int chunksIndex_ = 0;
    uint32_t generatedChunksCounter_ = 0;
    uint32_t completedChunksCounter_ = 0;
    std::optional<std::string> lastId_;
    Engine::Ref<Chunk> lastAddChunk_;
    Engine::Ref<Chunk> lastCompletedChunk_;
  };

  // One stream per configuration, in order. `chunksRootTransform` becomes the parent of every
  // chunk; Engine::ArgumentError when it or a configuration is missing. `prepared`, when it is
  // the preparation of these configurations, gives the chunks loaded so far (those that failed
  // are tried once more when needed); otherwise the manager starts a preparation of its own.
  ChunksManager(std::vector<std::shared_ptr<const ChunksConfig>> chunksConfigs, Engine::SceneNode* chunksRootTransform,
                float minDistanceToUpdateChunk, float distanceExtendChunkToDelete,
                std::shared_ptr<PreparedChunks> prepared = nullptr);
  ChunksManager(const ChunksManager&) = delete;
  ChunksManager& operator=(const ChunksManager&) = delete;

  // The streams, in the order of their configurations.
  const std::vector<IFlow*>& Flows() const { return flowViews_; }

  // Destroys what each stream still holds and gives it its first two chunks: the first with its
  // back edge at z = 0, the second abutting it; each stream gets at most two attempts here. A
  // later chunk that cannot be created is logged and left to UpdateChunks; a stream that cannot
  // make its first chunk cannot start, so that failure throws Engine::InvalidOperationError
  // with the chunk's error (its id, stage, file and JSON path) instead of being logged.
  void Setup(const Engine::Vec3& currentPosition);
  // Once per frame with the viewpoint's world position: counts the chunk entered, adds at most
  // one chunk per stream when the viewpoint nears the newest one's back edge, and removes at
  // most one chunk per stream once the viewpoint is far enough past its front edge. A frame that
  // adds and removes nothing prepares the next chunk asset not yet loaded, if any.
  void UpdateChunks(const Engine::Vec3& position);
  // Destroys every live chunk and stops listening to them.
  void Destroy();

  // The chunk assets of the streams, loaded so far.
  const std::shared_ptr<PreparedChunks>& Prepared() const { return prepared_; }

  float MinDistanceToUpdateChunk() const { return minDistanceToUpdateChunk_; }
  float DistanceExtendChunkToDelete() const { return distanceExtendChunkToDelete_; }

 private:
  void CheckCompletedChunk(float z);
  // Whether a chunk was added.
  bool CheckNewChunk(float z, const Engine::Vec3& position);
  // Whether a chunk was removed.
  bool CheckFirstChunkOnDestroy(float z);

  // Chooses, loads, instantiates and places the stream's next chunk. False when the chunk could
  // not be created (logged; the stage does not advance). Configuration faults throw.
  bool AddNewChunk(size_t streamIndex, const Engine::Vec3& currentPosition);
  // A chunk that could not be created, and why.
  struct Failure {
    std::string id;
    std::string message;
  };
  // AddNewChunk without the log: what went wrong when the chunk could not be created.
  std::optional<Failure> TryAddNewChunk(size_t streamIndex, const Engine::Vec3& currentPosition);
  // Logs the failure unless that chunk's failure was logged before.
  void ReportFailure(const Failure& failure);
  // Whether chunk `id` is known not to be creatable.
  bool IsBroken(const std::string& id) const;
  // The id of the chunk for the stream's current stage; updates LastId as the choice demands.
  std::string GetChunk(size_t streamIndex);
  // The prepared asset of chunk `id` (loaded now if it was not prepared yet); Engine's error
  // types with the reason when it cannot be loaded.
  std::shared_ptr<const ChunkAssetData> LoadChunkFromResources(const std::string& id);
  void SetupNewChunk(Chunk* newChunk, ChunksFlow& stream, const Engine::Vec3& currentPosition) const;
  // The id, when it names a file of the chunk folder; Engine::ArgumentError naming the stream
  // and the stage otherwise.
  std::string ChunkId(const std::optional<std::string>& id, size_t streamIndex) const;
  std::string StreamName(size_t streamIndex) const;
  static void DestroyChunkNodes(const ChunksFlow& stream);

  std::vector<std::unique_ptr<ChunksFlow>> flows_;
  std::vector<IFlow*> flowViews_;
  Engine::Ref<Engine::SceneNode> chunksRootTransform_;
  float minDistanceToUpdateChunk_;
  float distanceExtendChunkToDelete_;
  std::shared_ptr<PreparedChunks> prepared_;
  // Chunks that could not be created (their asset failed, or their instance did), with the
  // reason: none is loaded or instantiated again.
  std::map<std::string, std::string, std::less<>> broken_;
  // The broken chunks whose failure was logged: each is logged once.
  std::set<std::string, std::less<>> reported_;
};

}  // namespace Corvane::ChunksSystem
