/*
 * Reduces the six stream directions to three axes, then reads or builds a vector through that
 * axis. GetPosition and SetPosition both go through AxisOf, so a pair such as Upward and Downward
 * cannot diverge between reading and writing.
 */
#include "game/chunks/ChunksDirectionExtensions.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Errors.h"

namespace Corvane::ChunksSystem {

// Content names directions by name. The registration sits here because every user of the
// enumeration links this file.
ENGINE_REFLECT_ENUM(ChunksDirection, {ChunksDirection::Forward, "Forward"}, {ChunksDirection::Backward, "Backward"},
                    {ChunksDirection::Upward, "Upward"}, {ChunksDirection::Downward, "Downward"},
                    {ChunksDirection::Rightward, "Rightward"}, {ChunksDirection::Leftward, "Leftward"});

namespace {

enum class Axis { X, Y, Z };

Axis AxisOf(ChunksDirection grade) {
  switch (grade) {
    case ChunksDirection::Forward:
    case ChunksDirection::Backward: return Axis::Z;
    case ChunksDirection::Upward:
    case ChunksDirection::Downward: return Axis::Y;
    case ChunksDirection::Rightward:
    case ChunksDirection::Leftward: return Axis::X;
  }
  // Reached only by a value cast from outside the enumeration, since each named direction returns
  // above.
  throw Engine::ArgumentOutOfRangeError("grade");
}

}  // namespace

float ChunksDirectionExtensions::GetPosition(ChunksDirection grade, const Engine::Vec3& position) {
  switch (AxisOf(grade)) {
    case Axis::X: return position.x;
    case Axis::Y: return position.y;
    case Axis::Z: return position.z;
  }
  return position.z;
}

Engine::Vec3 ChunksDirectionExtensions::SetPosition(ChunksDirection grade, float value) {
  switch (AxisOf(grade)) {
    case Axis::X: return {value, 0.0f, 0.0f};
    case Axis::Y: return {0.0f, value, 0.0f};
    case Axis::Z: return {0.0f, 0.0f, value};
  }
  return {0.0f, 0.0f, value};
}

// Relies on the enumerators running without gaps from 0 to 5, so 6 and -1 are rejected. A
// direction added after Leftward must also move the upper bound here.
bool ChunksDirectionExtensions::IsDefined(ChunksDirection direction) {
  const int value = static_cast<int>(direction);
  return value >= static_cast<int>(ChunksDirection::Forward) && value <= static_cast<int>(ChunksDirection::Leftward);
}

}  // namespace Corvane::ChunksSystem
