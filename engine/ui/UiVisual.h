#pragma once
// UiVisual: anything a canvas draws (images, text). It has a colour, says whether it catches the
// pointer, and describes its triangles for the renderer. A plain UiVisual draws its rectangle in
// its colour; with a clear colour it is an invisible pointer catcher.
//
// A graphic lives on a node with a UiRect (one is added when the graphic is created on a
// node without it) somewhere under a Canvas.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

class Canvas;
class UiRect;

class UiVisual : public Component {
 public:
  ENGINE_REFLECTED(UiVisual);
  ENGINE_COMPONENT_KIND(UiVisual, ComponentKind::UiVisual);
  UiVisual() { MarkKind(KIND); }

  Rgba Color() const { return color_; }
  void SetColor(const Rgba& color) { color_ = color; }
  // Whether the pointer can hit it. A hit graphic takes the pointer event even when nothing on
  // it handles the event: graphics above a button block it.
  bool ReceivesPointer() const { return receivesPointer_; }
  void SetReceivesPointer(bool v) { receivesPointer_ = v; }

  UiRect* GetUiRect() const;
  // The root canvas above this graphic, or nullptr.
  Canvas* GetCanvas() const;

  // Its colour with the alpha of the UI groups above it: the colour to draw with.
  Rgba DrawColor() const;
  // Its triangles in the rectangle's local space; the default is the whole rectangle.
  virtual void PopulateMesh(UiMesh& mesh) const;
  // Whether a point of the rectangle's local space hits it; the default is the whole rectangle.
  virtual bool HitTest(Vec2 localPoint) const;

  void OnCreate() override;

 private:
  Rgba color_ = Rgba::White();
  bool receivesPointer_ = true;
};

}  // namespace Engine
