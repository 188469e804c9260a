#include "game/chunks/ChunksManager.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/EnumDescription.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::ChunksSystem {

namespace {

constexpr const char* CHUNKS_FOLDER = "Chunks/";
// Setup gives every stream two chunks, one attempt each.
constexpr uint32_t CHUNKS_AT_SETUP = 2;
constexpr int SETUP_ATTEMPTS = 2;

// An id names a file of the chunk folder when it is one plain path segment: nothing that climbs
// out of the folder, reaches into a subfolder or starts from the file system's root.
bool IsChunkFileName(const std::string& id) {
  // "Forest" and "..a" pass, while "..", "a/b" and "a\b" do not. An embedded null character is
  // refused too, because it could cut the name short where the path is read as a C string.
  if (id.empty() || id == "." || id == "..") return false;
  for (char c : id)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace

// --- ChunksFlow ------------------------------------------------------------------------------

ChunksManager::ChunksFlow::ChunksFlow(std::shared_ptr<const ChunksConfig> config) : config_(std::move(config)) {
  if (!config_) throw Engine::ArgumentError("Value cannot be null. (Parameter 'config')");
}

ChunksManager::ChunksFlow::~ChunksFlow() {
  // Chunks can outlive their stream (the level run destroys them at the end of the frame);
  // their events must not keep calling into it.
  for (size_t i = 0; i < chunks_.size(); ++i) Unsubscribe(i);
}

// Tests both cases because a reference may still resolve to a chunk that is already marked as
// destroyed.
bool ChunksManager::ChunksFlow::IsLastChunkDestroyed() const {
  const Chunk* last = lastAddChunk_.Get();
  return last == nullptr || last->IsDestroyed();
}

void ChunksManager::ChunksFlow::Setup() {
  generatedChunksCounter_ = 0;
  completedChunksCounter_ = 0;
  lastId_.reset();
  lastAddChunk_.Reset();
}

// The handler captures this, so a stream must keep its address while it is subscribed; the manager
// holds each one through a unique_ptr for that reason. The reference and its token are appended
// together to keep equal indexes. Both lists and the index are updated before the event is raised,
// so a listener already sees the new chunk; the first one ever added reports index 1.
void ChunksManager::ChunksFlow::AddChunk(Chunk* newChunk) {
  if (newChunk == nullptr) throw Engine::ArgumentError("Value cannot be null. (Parameter 'newChunk')");
  Engine::EventToken token = newChunk->SubscribeCompleted([this](Chunk* chunk) { ChunkOnCompleted(chunk); });
  lastAddChunk_ = newChunk;
  chunks_.emplace_back(newChunk);
  completedTokens_.push_back(token);
  ++chunksIndex_;
  OnChangeChunkIndex.Raise(chunksIndex_);
}

void ChunksManager::ChunksFlow::RemoveLastChunk() {
  if (chunks_.empty()) throw Engine::ArgumentOutOfRangeError("index");
  // Index 0 is the oldest chunk. Unsubscribing comes before the erasures because it looks up the
  // chunk and its token by that index, and both lists then lose the same position to stay
  // parallel.
  Unsubscribe(0);
  chunks_.erase(chunks_.begin());
  completedTokens_.erase(completedTokens_.begin());
}

void ChunksManager::ChunksFlow::Destroy() {
  for (size_t i = 0; i < chunks_.size(); ++i) Unsubscribe(i);
  chunks_.clear();
  completedTokens_.clear();
}

void ChunksManager::ChunksFlow::Unsubscribe(size_t index) {
  // A chunk that no longer exists is skipped, as there is no event left to detach from.
  if (Chunk* chunk = chunks_[index].Get()) chunk->UnsubscribeCompleted(completedTokens_[index]);
}

void ChunksManager::ChunksFlow::ChunkOnCompleted(Chunk* chunk) {
  // The level ends with the completion that arrives while the viewpoint is in the last ordered
  // chunk, whichever chunk reports it.
  if (static_cast<uint64_t>(config_->Order().size()) == static_cast<uint64_t>(completedChunksCounter_) + 1)
    OnChunkEnded.Raise();
  else
    OnChunkCompleted.Raise(chunk);
}

Engine::Vec3 ChunksManager::ChunksFlow::GetNextChunkPositionAfter(const Chunk* chunk) const {
  if (chunk == nullptr) throw Engine::NullReferenceError();
  // Starting at -1 makes an unlisted chunk resolve to entry 0. With three entries, the second
  // chunk has index 1 and yields the third, while the third has index 2 and throws because 2 + 1
  // equals the size. An empty list throws as well, since -1 + 1 equals 0.
  int64_t index = -1;
  for (size_t i = 0; i < chunks_.size(); ++i) {
    if (chunks_[i].Get() == chunk) {
      index = static_cast<int64_t>(i);
      break;
    }
  }
  if (index + 1 == static_cast<int64_t>(chunks_.size()))
    throw Engine::NotSupportedError("<color=red>Made chunk <color=white>" + Utils::EngineExtensions::GetPathToGO(chunk->Node()) +
                                    "</color> difficult</color>");
  return chunks_[static_cast<size_t>(index + 1)]->Node()->Position();
}

// --- ChunksManager ---------------------------------------------------------------------------

ChunksManager::ChunksManager(std::vector<std::shared_ptr<const ChunksConfig>> chunksConfigs,
                             Engine::SceneNode* chunksRootTransform, float minDistanceToUpdateChunk,
                             float distanceExtendChunkToDelete, std::shared_ptr<PreparedChunks> prepared)
    : chunksRootTransform_(chunksRootTransform),
      minDistanceToUpdateChunk_(minDistanceToUpdateChunk),
      distanceExtendChunkToDelete_(distanceExtendChunkToDelete) {
  if (chunksRootTransform == nullptr) throw Engine::ArgumentError("Value cannot be null. (Parameter 'chunksRootTransform')");
  for (const auto& config : chunksConfigs) {
    if (!config) throw Engine::ArgumentError("Value cannot be null. (Parameter 'chunksConfigs')");
    flows_.push_back(std::make_unique<ChunksFlow>(config));
    flowViews_.push_back(flows_.back().get());
  }
  if (prepared && prepared->IsFor(chunksConfigs)) {
    // What failed while the level was waiting gets one more try, this time reported.
    prepared_ = std::move(prepared);
    prepared_->ForgetFailures();
  } else {
    prepared_ = std::make_shared<PreparedChunks>(std::move(chunksConfigs));
  }
}

void ChunksManager::Setup(const Engine::Vec3& currentPosition) {
  for (size_t i = 0; i < flows_.size(); ++i) {
    ChunksFlow& stream = *flows_[i];
    DestroyChunkNodes(stream);
    stream.Setup();
    // A chunk that cannot be created does not advance the counter; the attempts are bounded so
    // that a broken chunk cannot hold the level's set-up, and UpdateChunks fills the gap later.
    std::optional<Failure> failure;
    for (int attempt = 0; attempt < SETUP_ATTEMPTS && stream.GeneratedChunksCounter() < CHUNKS_AT_SETUP; ++attempt)
      if (auto failed = TryAddNewChunk(i, currentPosition)) failure = std::move(failed);
    if (!failure) continue;
    // With no chunk at all the stream has nothing to start from: the set-up fails as a whole.
    if (stream.Chunks().empty()) throw Engine::InvalidOperationError(failure->message);
    ReportFailure(*failure);
  }
}

void ChunksManager::UpdateChunks(const Engine::Vec3& position) {
  const float z = position.z;
  CheckCompletedChunk(z);
  const bool added = CheckNewChunk(z, position);
  const bool removed = CheckFirstChunkOnDestroy(z);
  // A frame that makes or drops a chunk has paid for it; the others load what is still to come.
  if (!added && !removed) prepared_->PrepareNext();
}

void ChunksManager::Destroy() {
  for (const auto& stream : flows_) {
    // The nodes go first, because the stream's own Destroy empties the list that this walk needs.
    DestroyChunkNodes(*stream);
    stream->Destroy();
  }
}

void ChunksManager::CheckCompletedChunk(float z) {
  for (const auto& stream : flows_) {
    for (const Engine::Ref<Chunk>& ref : stream->Chunks()) {
      const Chunk* chunk = ref.Get();
      if (chunk == nullptr) continue;
      const ChunksDirection axis = stream->Direction();
      // Both comparisons are strict: for a span of 0 to 50, z = 0 and z = 50 do not count but 0.1
      // does. Comparing with the last counted chunk keeps a viewpoint that stays inside from
      // raising the counter on every update.
      if (chunk->GetEdgeMinCoordinate(axis) < z && z < chunk->GetEdgeMaxCoordinate(axis) &&
          !(stream->LastCompletedChunk() == ref)) {
        stream->SetLastCompletedChunk(ref);
        stream->SetCompletedChunksCounter(stream->CompletedChunksCounter() + 1);
        break;
      }
    }
  }
}

bool ChunksManager::CheckNewChunk(float z, const Engine::Vec3& position) {
  bool added = false;
  for (size_t i = 0; i < flows_.size(); ++i) {
    ChunksFlow& stream = *flows_[i];
    if (stream.IsLastChunkDestroyed()) {
      added |= AddNewChunk(i, position);
    } else if (stream.LastAddChunk()->GetEdgeMinCoordinate(stream.Direction()) - z - minDistanceToUpdateChunk_ < 0.0f) {
      added |= AddNewChunk(i, position);
    }
  }
  return added;
}

bool ChunksManager::CheckFirstChunkOnDestroy(float z) {
  bool removed = false;
  for (const auto& stream : flows_) {
    if (stream->Chunks().empty()) continue;
    Chunk* first = stream->Chunks().front().Get();
    if (first == nullptr) {
      // Destroyed elsewhere (the level run clears the chunk root): only the entry is left.
      stream->RemoveLastChunk();
      continue;
    }
    if (z > first->GetEdgeMaxCoordinate(stream->Direction()) + distanceExtendChunkToDelete_) {
      first->GetWorld()->Destroy(first->Node());
      stream->RemoveLastChunk();
      removed = true;
    }
  }
  return removed;
}

bool ChunksManager::AddNewChunk(size_t streamIndex, const Engine::Vec3& currentPosition) {
  std::optional<Failure> failure = TryAddNewChunk(streamIndex, currentPosition);
  if (failure) ReportFailure(*failure);
  return !failure;
}

void ChunksManager::ReportFailure(const Failure& failure) {
  if (reported_.insert(failure.id).second) Engine::Log::Error(failure.message);
}

bool ChunksManager::IsBroken(const std::string& id) const { return broken_.find(id) != broken_.end(); }

std::optional<ChunksManager::Failure> ChunksManager::TryAddNewChunk(size_t streamIndex, const Engine::Vec3& currentPosition) {
  ChunksFlow& stream = *flows_[streamIndex];
  Engine::SceneNode* root = chunksRootTransform_.Get();
  if (root == nullptr) throw Engine::NullReferenceError("The chunks root node has been destroyed");
  const uint32_t stage = stream.GeneratedChunksCounter();
  const std::string id = GetChunk(streamIndex);
  const auto failed = [&](const std::string& reason) {
    return Failure{id, Engine::Format("Chunk \"{0}\" of {1} could not be created at stage {2}: {3}", id,
                                      StreamName(streamIndex), stage, reason)};
  };
  // A chunk that failed once is not loaded or instantiated again.
  if (auto known = broken_.find(id); known != broken_.end()) return failed(known->second);

  Chunk* newChunk = nullptr;
  try {
    std::shared_ptr<const ChunkAssetData> asset = LoadChunkFromResources(id);
    Engine::SceneNode* node = asset->Chunk()->Instantiate(root);
    newChunk = node->GetComponent<Chunk>();
    if (newChunk == nullptr) {
      node->GetWorld()->DestroyNow(node);
      throw Engine::InvalidCastError("the template's root node has no Chunk");
    }
  } catch (const std::exception& e) {
    broken_.insert_or_assign(id, e.what());
    return failed(e.what());
  }

  SetupNewChunk(newChunk, stream, currentPosition);
  stream.SetGeneratedChunksCounter(stage + 1);
  // What no one holds any more is released (the prepared chunks stay).
  Engine::Assets::UnloadUnused();
  return std::nullopt;
}

std::string ChunksManager::GetChunk(size_t streamIndex) {
  ChunksFlow& stream = *flows_[streamIndex];
  const ChunksConfig& config = stream.Config();
  const uint32_t stage = stream.GeneratedChunksCounter();

  for (const ChunkOrderInfo& entry : config.Order()) {
    if (static_cast<int64_t>(entry.Order()) == static_cast<int64_t>(stage)) {
      stream.SetLastId(entry.ID());
      return ChunkId(entry.ID(), streamIndex);
    }
  }

  const std::vector<ChunkInfo>& chunks = config.Chunks();
  std::vector<const ChunkInfo*> admitted;
  // A broken chunk is passed over, as if its range did not admit the stage.
  for (const ChunkInfo& info : chunks)
    if (info.Range().Contains(stage) && info.ID() != stream.LastId() && !(info.ID() && IsBroken(*info.ID())))
      admitted.push_back(&info);

  if (!admitted.empty()) {
    const ChunkInfo& pick = *admitted[Engine::Random::Global().Next(static_cast<int>(admitted.size()))];
    stream.SetLastId(pick.ID());
    return ChunkId(pick.ID(), streamIndex);
  }
  if (chunks.size() >= 3) {
    Engine::Log::Error(Engine::Format("Chunk is not found for stage {0} and will be given first chunk", stage));
    return ChunkId(chunks.front().ID(), streamIndex);
  }
  // One or two chunks cannot avoid repeating themselves: any of them will do (a broken one only
  // when all of them are).
  if (chunks.empty()) throw Engine::IndexOutOfRangeError();
  std::vector<const ChunkInfo*> usable;
  for (const ChunkInfo& info : chunks)
    if (!(info.ID() && IsBroken(*info.ID()))) usable.push_back(&info);
  if (usable.empty())
    for (const ChunkInfo& info : chunks) usable.push_back(&info);
  const ChunkInfo& pick = *usable[Engine::Random::Global().Next(static_cast<int>(usable.size()))];
  stream.SetLastId(pick.ID());
  return ChunkId(pick.ID(), streamIndex);
}

std::shared_ptr<const ChunkAssetData> ChunksManager::LoadChunkFromResources(const std::string& id) {
  const PreparedChunks::Entry& entry = prepared_->Get(id);
  if (!entry.error.empty()) throw Engine::InvalidOperationError(entry.error);
  return entry.asset;
}

void ChunksManager::SetupNewChunk(Chunk* newChunk, ChunksFlow& stream, const Engine::Vec3& currentPosition) const {
  const ChunksDirection axis = stream.Direction();
  float z;
  // Has to be tested before AddChunk, which makes the new chunk the last one.
  if (stream.IsLastChunkDestroyed()) {
    // Measured where the template put it: the back offset of a chunk at the origin.
    const float back = std::fabs(newChunk->GetEdgeMinCoordinate(axis));
    // With a near offset of -10, back is 10: the first chunk goes to z = 10 so that its near edge
    // sits at 0. Once chunks have been counted, a viewpoint at 30 gives z = 40 and puts the near
    // edge at the viewpoint.
    z = stream.CompletedChunksCounter() == 0 ? back : std::fabs(currentPosition.z + back);
  } else {
    // A previous far edge at 50 and a near offset of -10 give z = 60, so the new near edge meets
    // 50. The offset is read before the node moves, because the edge includes the node's current
    // position.
    z = stream.LastAddChunk()->GetEdgeMaxCoordinate(axis) + std::fabs(newChunk->GetEdgeMinCoordinate(axis));
  }
  newChunk->Node()->SetPosition({0.0f, 0.0f, z});
  stream.AddChunk(newChunk);
}

std::string ChunksManager::ChunkId(const std::optional<std::string>& id, size_t streamIndex) const {
  if (id && IsChunkFileName(*id)) return *id;
  // A present id is quoted and a missing one is printed as bare None, so an empty id shows up as
  // "" in the message.
  throw Engine::ArgumentError(Engine::Format("Chunk id {0} of {1} at stage {2} does not name a file in the chunk folder \"{3}\"",
                                             id ? "\"" + *id + "\"" : std::string(ChunkInfo::noneId), StreamName(streamIndex),
                                             flows_[streamIndex]->GeneratedChunksCounter(), CHUNKS_FOLDER));
}

std::string ChunksManager::StreamName(size_t streamIndex) const {
  const ChunkType type = flows_[streamIndex]->Type();
  const Engine::EnumDescription* names = Engine::TypeRegistry::FindEnum(typeid(ChunkType));
  // Falls back to the number when the enumeration is unregistered or the value has no name, giving
  // "stream 0 (1)" instead of "stream 0 (Chapter)".
  const std::string* name = names != nullptr ? names->NameOf(static_cast<int64_t>(type)) : nullptr;
  return Engine::Format("stream {0} ({1})", streamIndex,
                        name != nullptr ? *name : std::to_string(static_cast<int>(type)));
}

// Leaves the stream's list and subscriptions untouched; the manager's Destroy clears those in a
// separate step.
void ChunksManager::DestroyChunkNodes(const ChunksFlow& stream) {
  for (const Engine::Ref<Chunk>& ref : stream.Chunks())
    if (Chunk* chunk = ref.Get()) chunk->GetWorld()->Destroy(chunk->Node());
}

}  // namespace Corvane::ChunksSystem
