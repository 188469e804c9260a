#pragma once
// Trail: a ribbon left behind a moving node. Each frame, in the render phase, it drops
// a point where the node is once the node has moved minVertexDistance from the last point, and
// forgets points older than `time` seconds of game time. While emitting, the ribbon also runs
// from the newest point to the node itself (HeadPosition), so it never lags behind.
#include <span>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"
#include "engine/render/Gradient.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace Engine {

class ParticleEmitter;

struct TrailPoint {
  Vec3 position;
  double time = 0.0;  // game time it was dropped at
};

class Trail : public Renderer {
 public:
  ~Trail() override;

  float time = 5.0f;               // seconds a point lives
  float minVertexDistance = 0.1f;  // world units the node moves before the next point
  bool emitting = true;
  // Destroy the node once the trail has been drawn and has no points left: the node stopped
  // moving (or emitting) for `time` seconds. Suits a trail left behind by a one-shot effect.
  bool autodestruct = false;

 private:
  bool hasDropped_ = false;  // a point has been dropped since the last Clear
  // What each frame's Record reads, next to the settings it reads (a few cache lines of each of
  // thousands of trails); the width and colours, read only by a drawing, come after.
  // The live points are points_[first_..]: expired ones are skipped, not erased, and the list is
  // moved to the front only when a new point would not fit, so it grows only when full of
  // live points.
  std::vector<TrailPoint> points_;
  double now_ = 0.0;
  uint64_t recordedInFrame_ = 0;  // the render phase it was last recorded in
  Vec3 lastDropped_;
  uint32_t first_ = 0;

 public:
  // Width and colour along the trail: 0 at the head (the node), 1 at the oldest point. The
  // back end may also read them by a point's age (AgeFraction), which keeps them steady as
  // points come and go.
  Curve widthCurve = Curve::Constant(0.0f, 1.0f, 1.0f);
  float widthMultiplier = 1.0f;
  Gradient colorGradient;

  // Removes every point; the next frame starts the trail afresh where the node is then.
  void Clear();
  // Asks the processor for what the next Record reads (the node, the oldest points), for the
  // render phase walking thousands of trails.
  void PrefetchState() const {
    __builtin_prefetch(Node());
    PrefetchPoints();
  }
  // The oldest point (the next to expire) and the end, where the next one goes.
  void PrefetchPoints() const {
    __builtin_prefetch(points_.data() + first_);
    __builtin_prefetch(points_.data() + points_.size());
  }

  // The lines of the object Record reads (the component's and the settings after the renderer's).
  void PrefetchObject() const {
    const char* self = reinterpret_cast<const char*>(this);
    __builtin_prefetch(self);
    __builtin_prefetch(self + 64);
    __builtin_prefetch(self + 128);
  }
  // The line that tells whether it has been recorded this frame already.
  void PrefetchFrameMark() const { __builtin_prefetch(&recordedInFrame_); }

  // Points, oldest first.
  std::span<const TrailPoint> Points() const { return {points_.data() + first_, points_.size() - first_}; }
  int PositionCount() const { return static_cast<int>(points_.size() - first_); }
  Vec3 GetPosition(int index) const;
  // The node's position: the live end of the ribbon while emitting.
  Vec3 HeadPosition() const;

  float WidthAt(float t) const { return widthCurve.Evaluate(t) * widthMultiplier; }
  Rgba ColorAt(float t) const { return colorGradient.Evaluate(t); }
  // How far through its life a point was at the last update: 0 new, 1 about to go.
  float AgeFraction(const TrailPoint& point) const;

  Box3 WorldBounds() const override;

  // Subclasses that override these call the base: they keep the registry current (and the
  // points' room made before the first frame).
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCheckContent() override;

 private:
  friend class RenderSystem;
  friend class ParticleEmitter;
  // One render-phase update at game time `now`.
  void Record(double now);
  // Room for the points of a node that moves every frame at the fastest frame rate the game runs.
  void ReservePoints();

  RenderRegistration registration_;
  ParticleEmitter* emitter_ = nullptr;  // the particle system on the same node that records it
};

}  // namespace Engine
