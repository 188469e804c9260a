/*
 * Each added line carries an absolute expiry on unscaled time. OnRender marks the lines it finds,
 * and the frame end then erases those both marked and expired, so a line added after the render
 * pass survives that frame's end.
 */
#include "engine/debug/DebugLineCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

void DebugLineCollector::Add(const DebugLine& line) {
  if (lines_.size() >= MAX_LINES) {
    if (!warnedFull_) {
      Log::Warning("Too many debug lines at once; further lines are dropped until some expire");
      warnedFull_ = true;
    }
    return;
  }
  lines_.push_back(line);
}

void DebugLineCollector::DrawLine(const Vec3& from, const Vec3& to, const Rgba& color, float duration) {
  // NaN, infinite and negative durations count as 0, so such a line goes at the frame end after
  // its first render pass.
  double seconds = std::isfinite(duration) && duration > 0.0f ? duration : 0.0;
  Add({from, to, color, false, world_.GetTime().unscaledTime + seconds, false});
}

void DebugLineCollector::DrawEditorLine(const Vec3& from, const Vec3& to) {
  if (!showEditorLines_) return;
  Add({from, to, editorColor_, true, world_.GetTime().unscaledTime, false});
}

void DebugLineCollector::OnRender() {
  for (DebugLine& line : lines_) line.rendered = true;
}

void DebugLineCollector::OnFrameEnd() {
  double now = world_.GetTime().unscaledTime + 1e-9;
  std::erase_if(lines_, [now](const DebugLine& line) { return line.rendered && line.expiresAt <= now; });
  if (lines_.size() < MAX_LINES) warnedFull_ = false;
}

}  // namespace Engine
