/*
 * Chooses the target of a debug draw afresh on each call: the override if one is set, else the
 * current world's collector, else a sink that drops the lines.
 */
#include "engine/debug/DebugLines.h"

#include "engine/core/World.h"
#include "engine/debug/DebugLineCollector.h"

namespace Engine {

namespace {

class DiscardingDebugLines : public IDebugLines {
 public:
  void DrawLine(const Vec3&, const Vec3&, const Rgba&, float) override {}
  Rgba EditorColor() const override { return color_; }
  void SetEditorColor(const Rgba& color) override { color_ = color; }
  void DrawEditorLine(const Vec3&, const Vec3&) override {}
  bool KeepsEditorLines() const override { return false; }

 private:
  Rgba color_ = Rgba::White();
};

IDebugLines*& Override() {
  static IDebugLines* lines = nullptr;
  return lines;
}

}  // namespace

IDebugLines& DebugLines::Get() {
  if (IDebugLines* o = Override()) return *o;
  if (World* world = World::Current())
    if (auto* collector = world->GetSystem<DebugLineCollector>()) return *collector;
  // One static sink is shared by all worlds without a collector, so an editor colour set through
  // it carries over between them.
  static DiscardingDebugLines discard;
  return discard;
}

IDebugLines* DebugLines::SetOverride(IDebugLines* lines) {
  IDebugLines* previous = Override();
  Override() = lines;
  return previous;
}

}  // namespace Engine
