/*
 * Works out where a chunk begins and ends along a given direction, and passes completion handlers
 * on to the Completed event. Both edge getters share one helper and differ only in the bounds
 * offset they give it.
 */
#include "game/chunks/Chunk.h"

#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "game/chunks/ChunksDirectionExtensions.h"

namespace Corvane::ChunksSystem {

ENGINE_REFLECT(Chunk) {
  type.Field("maxBounds", &Chunk::maxBounds);
  type.Field("minBounds", &Chunk::minBounds);
}

namespace {

// The bounds are offsets from the node's position, so the edges move with the chunk. An undefined
// direction throws before any coordinate is computed.
float EdgeCoordinate(const Chunk& chunk, ChunksDirection direction, const Engine::Vec3& offset) {
  if (!ChunksDirectionExtensions::IsDefined(direction)) throw Engine::ArgumentOutOfRangeError("direction");
  return ChunksDirectionExtensions::GetPosition(direction, chunk.Node()->Position() + offset);
}

}  // namespace

float Chunk::GetEdgeMinCoordinate(ChunksDirection direction) const { return EdgeCoordinate(*this, direction, minBounds); }

float Chunk::GetEdgeMaxCoordinate(ChunksDirection direction) const { return EdgeCoordinate(*this, direction, maxBounds); }

// The returned token is what UnsubscribeCompleted needs to remove this handler.
Engine::EventToken Chunk::SubscribeCompleted(CompletedHandler handler) { return Completed.Subscribe(std::move(handler)); }

bool Chunk::UnsubscribeCompleted(Engine::EventToken token) { return Completed.Unsubscribe(token); }

}  // namespace Corvane::ChunksSystem
