#pragma once
// Chunk: the scene component on the root of every chunk template — a piece of level that the
// chunk stream places ahead of the viewpoint and removes once it is left behind. Its extent is
// two authored offsets from the node's world position; they are plain offsets that ignore the
// node's rotation and scale, so a chunk's span along the stream is cheap to read every frame.
//
// A chunk reports that its content is finished through Completed. Listeners attach through
// SubscribeCompleted / UnsubscribeCompleted, which a derived chunk may override to route them to
// an event of its own (a chapter keeps its own Completed).
#include <functional>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec3.h"
#include "game/chunks/ChunksDirection.h"

namespace Corvane::ChunksSystem {

class Chunk : public Engine::Component {
  ENGINE_REFLECTED(Chunk);

 public:
  using CompletedHandler = std::function<void(Chunk*)>;

  // The coordinate, on the direction's axis, of the node's world position + minBounds (the
  // chunk's near edge) or + maxBounds (its far edge).
  // Engine::ArgumentOutOfRangeError ("direction") for a value outside the enumeration.
  float GetEdgeMinCoordinate(ChunksDirection direction) const;
  float GetEdgeMaxCoordinate(ChunksDirection direction) const;

  // Attaches a listener to the completion of this chunk; the token detaches it again.
  virtual Engine::EventToken SubscribeCompleted(CompletedHandler handler);
  // Whether the listener was attached.
  virtual bool UnsubscribeCompleted(Engine::EventToken token);

  // The authored bounds of a plain chunk need no filling in; a chapter measures its own here.
  void OnCheckContent() override {}

  // Raised with this chunk when its content is finished.
  Engine::Event<Chunk*> Completed;

 protected:
  // Offset from the node's world position to the far corner of the chunk's extent.
  Engine::Vec3 maxBounds;
  // Offset from the node's world position to the near corner of the chunk's extent.
  Engine::Vec3 minBounds;
};

}  // namespace Corvane::ChunksSystem
