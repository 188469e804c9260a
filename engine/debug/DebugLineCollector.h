#pragma once
// DebugLineCollector: the world's debug lines. It keeps every line until its time is over, for
// the renderer to draw in its render pass (and for tests to read). Add it to a world to see
// lines: world.AddSystem<DebugLineCollector>(world). Game code reaches it through DebugLines.
//
// Lifetimes run on unscaled time, so lines still go away while the game is paused. A line is
// kept through at least one render pass, so even a one-frame line drawn after rendering (a late
// callback, a test between frames) gets drawn once.
#include <cstddef>
#include <vector>

#include "engine/core/World.h"
#include "engine/debug/IDebugLines.h"

namespace Engine {

struct DebugLine {
  Vec3 from;
  Vec3 to;
  Rgba color;
  bool editor = false;     // an editor-view line
  double expiresAt = 0.0;  // unscaled time after which it goes
  bool rendered = false;   // has been through a render pass
};

class DebugLineCollector : public WorldSystem, public IDebugLines {
 public:
  // More lines than this at once is a runaway loop; further lines are dropped with one warning.
  static constexpr size_t MAX_LINES = 1u << 16;

  explicit DebugLineCollector(World& world) : world_(world) {}

  void DrawLine(const Vec3& from, const Vec3& to, const Rgba& color, float duration = 0.0f) override;
  Rgba EditorColor() const override { return editorColor_; }
  void SetEditorColor(const Rgba& color) override { editorColor_ = color; }
  void DrawEditorLine(const Vec3& from, const Vec3& to) override;

  // Editor-view lines (bounds of play areas and chapters) are shown in the game view only when
  // asked for, from the developer panel, and only collected meanwhile: otherwise they are
  // dropped as they are drawn, and the code that draws them every frame skips them.
  bool ShowEditorLines() const { return showEditorLines_; }
  bool KeepsEditorLines() const override { return showEditorLines_; }
  void SetShowEditorLines(bool show) { showEditorLines_ = show; }

  // The lines to draw now, in the order they were drawn.
  const std::vector<DebugLine>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  void OnRender() override;
  void OnFrameEnd() override;

 private:
  void Add(const DebugLine& line);

  World& world_;
  std::vector<DebugLine> lines_;
  Rgba editorColor_ = Rgba::White();
  bool warnedFull_ = false;
  bool showEditorLines_ = false;
};

}  // namespace Engine
