#pragma once
// IFlow: what the level run sees of a chunk stream — its kind, the live chunks, how many chunks
// the viewpoint has entered, and the stream's events. The stream itself raises the events;
// listeners only subscribe and unsubscribe.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "game/chunks/Chunk.h"
#include "game/chunks/ChunkType.h"

namespace Corvane::ChunksSystem {

class IFlow {
 public:
  virtual ~IFlow() = default;

  virtual ChunkType Type() const = 0;
  // 1 + the number of chunks whose span the viewpoint has entered: the chunk being played.
  virtual int CurrentChunkNumber() const = 0;
  // The live chunks, oldest first.
  virtual const std::vector<Engine::Ref<Chunk>>& Chunks() const = 0;
  // The world position of the chunk that follows `chunk` in the stream.
  virtual Engine::Vec3 GetNextChunkPositionAfter(const Chunk* chunk) const = 0;

  // After each chunk added, with the number of chunks ever added to the stream.
  Engine::Event<int> OnChangeChunkIndex;
  // A chunk reported completion and the stream goes on.
  Engine::Event<Chunk*> OnChunkCompleted;
  // A chunk reported completion and that completion ends the stream (raised instead of
  // OnChunkCompleted).
  Engine::Event<> OnChunkEnded;

 protected:
  IFlow() = default;
  IFlow(const IFlow&) = delete;
  IFlow& operator=(const IFlow&) = delete;
};

}  // namespace Corvane::ChunksSystem
