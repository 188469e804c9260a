#pragma once
// UiRect: the rectangle of a UI node, laid out inside its parent's rectangle.
//
// The anchors (normalised points of the parent's rectangle, anchorMin lower-left and anchorMax
// upper-right) say which part of the parent the rectangle follows. With both anchors at one
// point the rectangle keeps its size (sizeOffset) and sits anchorOffset away from that
// point; with the anchors apart it stretches with the parent, sizeOffset then being how much
// larger than the anchored area it is. The pivot is the normalised point of the rectangle that
// anchorOffset places, and the point the node scales and rotates about.
//
// The rectangle drives the node's local x and y: the node sits at its pivot, so the node's
// transform (scale, rotation about z, a tween of its position) applies to the rectangle as it
// does to any node. Moving the node by other means moves the rectangle with it, and the next
// layout keeps the anchored position that move gave. A rectangle whose parent node has no
// UiRect (the root of a canvas, a world-space widget under a 3D node) is its own
// anchoring space: its size is sizeOffset and its node is free.
//
// Layout is kept current without a pass: setters lay out the rectangle and its children at
// once, and every read first checks that the parent has not changed (another parent, a parent
// resized) since the last layout. On its first layout the rectangle takes its anchored
// position from anchorOffset when that was set (by code or by content), else from where
// the node already is if it was moved off its parent's origin.
#include <array>
#include <cstdint>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Rect.h"

namespace Engine {

class UiRect final : public Component {
 public:
  ENGINE_REFLECTED(UiRect);
  ENGINE_COMPONENT_KIND(UiRect, ComponentKind::UiRect);
  UiRect() { MarkKind(KIND); }

  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  Vec2 SizeOffset() const { return sizeOffset_; }
  void SetSizeOffset(Vec2 v);
  // The pivot's offset from the anchors' reference point (the pivot-weighted point between
  // the two anchors).
  Vec2 AnchorOffset() const;
  void SetAnchorOffset(Vec2 v);
  // The lower-left and upper-right corners' offsets from the lower-left and upper-right anchors.
  Vec2 OffsetMin() const;
  void SetOffsetMin(Vec2 v);
  Vec2 OffsetMax() const;
  void SetOffsetMax(Vec2 v);
  // Sets sizeOffset so that the rectangle has this size with the current anchors.
  void SetSize(Vec2 size);

  // The rectangle in the node's local space (relative to the pivot).
  Engine::Rect Rect() const;
  Vec2 Size() const { return Rect().Size(); }
  // Corners in world space: lower-left, upper-left, upper-right, lower-right. On a screen-space
  // canvas world space is screen pixels.
  std::array<Vec3, 4> WorldCorners() const;
  // The rectangle in the units of the root rectangle above it (the canvas), measured from its
  // lower-left corner; node scales and rotations below the root are included (the bounds of
  // the transformed corners).
  Engine::Rect CanvasRect() const;
  // The point of the node's local plane (z = 0) under a world point, in rectangle space.
  Vec2 WorldToLocalPoint(const Vec3& world) const;

  // The UiRect of the parent node, or nullptr when this is a root rectangle.
  UiRect* ParentRect() const;
  // Brings this rectangle up to date with its parent; reads do it on their own.
  void EnsureLayout() const;
  // Changes whenever the rectangle's size or pivot changes.
  uint64_t LayoutVersion() const;

  void OnCreate() override { EnsureLayout(); }

 private:
  // The fields a layout was computed from; comparing them (rather than keeping a dirty flag)
  // also notices fields written directly, as content loading and the developer panel do.
  struct Inputs {
    Vec2 anchorMin, anchorMax, pivot, sizeOffset, anchorOffset;
    bool operator==(const Inputs&) const = default;
  };
  Inputs CurrentInputs() const { return {anchorMin_, anchorMax_, pivot_, sizeOffset_, anchorOffset_}; }
  void Update();
  void LayoutNow(const UiRect* parent, uint64_t parentStamp);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeOffset_{100.0f, 100.0f};
  Vec2 anchorOffset_;

  // Layout cache (reads bring it up to date, hence EnsureLayout is const).
  bool laidOut_ = false;
  Inputs laid_;
  Engine::Rect rect_;
  Vec2 anchorReference_;    // where anchorOffset is measured from, in the parent's space
  Vec2 writtenPosition_;    // the node's local x, y as the last layout left them
  uint64_t parentStamp_ = 0;  // the parent's version at the last layout; 0 without a parent
  uint64_t version_ = 0;
};

}  // namespace Engine
