#pragma once
// How game code reaches the debug lines: DebugLines::Get().DrawLine(...). It answers the
// DebugLineCollector of the current world; a world without one (a release run, most tests)
// gets a sink that keeps the editor colour but discards the lines, so drawing code never needs
// to check.
#include "engine/debug/IDebugLines.h"

namespace Engine {

class DebugLines {
 public:
  static IDebugLines& Get();
  // Routes every draw to `lines` instead (not owned; nullptr to go back); returns the previous.
  static IDebugLines* SetOverride(IDebugLines* lines);
};

}  // namespace Engine
