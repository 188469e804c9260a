#pragma once
// Canvas: the root of a UI tree.
//
// A screen-space overlay canvas covers the screen and is drawn over the 3D scene. It sizes its
// own UiRect to the screen (divided by its scaler's factor) and puts its node at the
// screen's centre, scaled by that factor, so world space under it is screen pixels: a child's
// world corners are where it appears on screen. It follows the screen every frame.
//
// A world-space canvas is a panel in the 3D scene (health bars, damage numbers): its node is
// placed, turned and scaled like any node (canvas units times the node's scale give world
// units), and its UiRect is sized by content. Turning it towards the camera is the
// game's business.
//
// Canvases are ordered by sort order (higher on top); overlay canvases are above every world
// canvas. Within a canvas, later siblings are drawn over earlier ones and children over their
// parent. A Canvas below another canvas is part of that canvas.
#include <cstdint>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace Engine {

class Camera;
class UiRect;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
 public:
  ENGINE_REFLECTED(Canvas);
  ENGINE_COMPONENT_KIND(Canvas, ComponentKind::Canvas);
  Canvas() { MarkKind(KIND); }

  CanvasRenderMode RenderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode mode);
  bool IsOverlay() const { return renderMode_ == CanvasRenderMode::ScreenSpaceOverlay; }
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }

  // World-space canvases: the camera whose view the pointer picks it through; none (the
  // default) means the main camera.
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* camera);

  // True when no canvas is above it.
  bool IsRootCanvas() const;
  UiRect* GetUiRect() const;
  // Screen pixels per canvas unit (1 on a world-space canvas).
  float ScaleFactor() const { return IsOverlay() ? scaleFactor_ : 1.0f; }
  // A screen point (pixels from the lower-left corner) in canvas units from the canvas's
  // lower-left corner; overlay canvases only (a world canvas answers the point unchanged).
  Vec2 ScreenToCanvasPoint(Vec2 screenPoint) const;

  // Fits an overlay root canvas to the current screen; the UI system calls it every frame, and
  // the canvas when it is enabled or its scaler changes.
  void Refresh();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Order in which canvases were enabled; breaks ties between equal sort orders (the later
  // one is on top).
  uint64_t EnableOrder() const { return enableOrder_; }

 private:
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  int sortOrder_ = 0;
  float scaleFactor_ = 1.0f;
  uint64_t enableOrder_ = 0;
  Ref<Camera> worldCamera_;
};

}  // namespace Engine
