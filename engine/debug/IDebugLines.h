#pragma once
// Debug lines: line segments drawn over the scene to see what the game computes (bounds, paths,
// aims). Two kinds:
//   - game-view lines, each with its own colour and a time to stay visible;
//   - editor-view lines, drawn in the current editor colour and shown for one frame, the way
//     editor views redraw themselves every frame. The colour is state: set it, draw, restore.
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

namespace Engine {

class IDebugLines {
 public:
  virtual ~IDebugLines() = default;

  // A line that stays visible for `duration` seconds of real time; 0 shows it for one frame.
  virtual void DrawLine(const Vec3& from, const Vec3& to, const Rgba& color, float duration = 0.0f) = 0;

  virtual Rgba EditorColor() const = 0;
  virtual void SetEditorColor(const Rgba& color) = 0;
  // An editor-view line in the current editor colour, for one frame.
  virtual void DrawEditorLine(const Vec3& from, const Vec3& to) = 0;
  // Whether editor-view lines drawn now are kept for someone to see. Code that draws them every
  // frame asks first and skips the work when not (a headless run, the bounds outlines off).
  virtual bool KeepsEditorLines() const { return true; }
};

}  // namespace Engine
