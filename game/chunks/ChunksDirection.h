#pragma once
// ChunksDirection: the axis a chunk stream runs along. Only the axis counts: Backward reads and
// writes z exactly as Forward does, never -z.
namespace Corvane::ChunksSystem {

enum class ChunksDirection {
  Forward = 0,
  Backward = 1,
  Upward = 2,
  Downward = 3,
  Rightward = 4,
  Leftward = 5,
};

}  // namespace Corvane::ChunksSystem
