#pragma once
// One graphic to draw, as the UI system lists them for the renderer, bottom to top. The
// pointers are valid for the call that produced the list (the render phase of one frame).
#include "engine/math/Mat4.h"
#include "engine/math/Rgba.h"

namespace Engine {

class Canvas;
class UiVisual;
class Image;
class Text;

enum class UiDrawKind { Shape, Text };

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Shape;
  const UiVisual* graphic = nullptr;  // Shape: PopulateMesh gives the triangles (an Image: its sprite)
  const Text* text = nullptr;        // Text: Runs() and the rectangle give the glyph layout
  const Canvas* canvas = nullptr;
  Mat4 localToWorld;  // rectangle space to world space (screen pixels on an overlay canvas)
  Rgba color;         // the graphic's colour with the UI groups' alpha
};

}  // namespace Engine
