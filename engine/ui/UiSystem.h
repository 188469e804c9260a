#pragma once
// UiSystem: the world's UI. It keeps the enabled canvases, fits overlay canvases to the screen
// at the start of every frame, routes the frame's pointer presses (PointerRouter), answers which
// graphic is under a screen point, and lists what to draw for the renderer.
//
//   world.AddSystem<Engine::UiSystem>(world);   // after or before the InputSystem, either works
//
// Canvases enabled before the system was added are picked up when it is made.
//
// World-space canvases are picked with the ray of the canvas's world camera through the screen
// point, or of the main camera when the canvas names none; without a camera they take no
// pointer events.
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vec2.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiDrawItem.h"

namespace Engine {

class Canvas;
class UiVisual;

struct UiRayHit {
  UiVisual* graphic = nullptr;  // valid for the calling code's current step
  Canvas* canvas = nullptr;
  float distance = 0.0f;  // from the camera, world canvases only
};

class UiSystem final : public WorldSystem {
 public:
  explicit UiSystem(World& world);

  // The UI system of `world`, or nullptr.
  static UiSystem* Of(const World* world);

  void OnFrameBegin() override;

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  // Every canvas that is made (switched on or not) is counted, and the system keeps room for
  // all of them in its lists: a canvas made ahead (a damage number's, an enemy's health bar)
  // switched on in a later frame registers without allocating.
  void NoteCanvasMade();
  void NoteCanvasGone();
  // Enabled root canvases, bottom first: world canvases, then overlay canvases, each by sort
  // order and then enabling order. The list is the system's own, filled again by each call.
  const std::vector<Canvas*>& CanvasesInDrawOrder() const;

  // The topmost graphic under a screen point that takes the pointer: active and enabled, a
  // raycast target, not under a UI group that lets the pointer through.
  std::optional<UiRayHit> Raycast(Vec2 screenPoint) const;
  // Appends the visible graphics of every canvas, bottom to top.
  void CollectDrawItems(std::vector<UiDrawItem>& out) const;

  PointerRouter& Events() { return events_; }

 private:
  World& world_;
  std::vector<Ref<Canvas>> canvases_;
  size_t canvasesMade_ = 0;  // canvases in the world, on or off
  mutable std::vector<Canvas*> drawOrder_;  // CanvasesInDrawOrder's answer
  PointerRouter events_;
};

}  // namespace Engine
