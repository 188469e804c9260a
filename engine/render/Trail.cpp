/*
 * Keeps a node's recent positions as timed points, oldest first, in one vector whose live part
 * begins at first_. Record expires points from the front, then drops a new one once the node has
 * moved far enough. Enabling and disabling move the trail in and out of the RenderSystem's
 * registry, while the emitter link made in OnCreate lets that emitter's turn in OnRender record
 * the trail.
 */
#include "engine/render/Trail.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/render/ParticleEmitter.h"

namespace Engine {

Trail::~Trail() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
  // OnRender follows the emitter's trail_, so that pointer must not outlive this trail.
  if (emitter_ != nullptr) emitter_->trail_ = nullptr;
}

namespace {

// The fastest the game draws (the bot plays at this rate too); a trail has room for a point a
// frame over its points' life at it.
constexpr float FASTEST_FRAME_RATE = 120.0f;
constexpr float MOST_RESERVED_POINTS = 128.0f;

}  // namespace

void Trail::OnCreate() {
  ReservePoints();
  if (ParticleEmitter* particles = Node()->GetComponent<ParticleEmitter>(); particles != nullptr && particles->trail_ == nullptr) {
    particles->trail_ = this;
    emitter_ = particles;
  }
}

void Trail::ReservePoints() {
  // A time of 0.5 reserves 62 points; from 1.05 up the cap of 128 holds.
  const float points = std::clamp(time * FASTEST_FRAME_RATE + 2.0f, 2.0f, MOST_RESERVED_POINTS);
  points_.reserve(static_cast<size_t>(points));
}

void Trail::OnEnable() { RenderSystem::For(*GetWorld()).Add(this); }

void Trail::OnDisable() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
}

void Trail::OnCheckContent() {
  if (time < 0.0f) throw ArgumentOutOfRangeError("time", "A trail's point lifetime cannot be negative.");
  if (minVertexDistance < 0.0f)
    throw ArgumentOutOfRangeError("minVertexDistance", "A trail's vertex distance cannot be negative.");
}

// With hasDropped_ reset, the next Record while emitting drops a point at once, however little the
// node moved.
void Trail::Clear() {
  points_.clear();
  first_ = 0;
  hasDropped_ = false;
}

Vec3 Trail::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) throw IndexOutOfRangeError();
  return points_[first_ + static_cast<size_t>(index)].position;
}

Vec3 Trail::HeadPosition() const { return Node()->Position(); }

float Trail::AgeFraction(const TrailPoint& point) const {
  // Avoids dividing by zero: without a lifetime, a point counts as fully aged.
  if (time <= 0.0f) return 1.0f;
  return Scalar::ClampUnit(static_cast<float>((now_ - point.time) / time));
}

Box3 Trail::WorldBounds() const {
  Box3 box(HeadPosition(), Vec3::Zero());
  for (const TrailPoint& p : Points()) box.Encapsulate(p.position);
  float widest = 0.0f;
  for (const CurveKey& key : widthCurve.Keys()) widest = std::max(widest, key.value);
  box.extents += Vec3::One() * (0.5f * widest * widthMultiplier);
  return box;
}

void Trail::Record(double now) {
  now_ = now;
  size_t first = first_;
  const size_t end = points_.size();
  while (first < end && now - points_[first].time >= time) ++first;
  if (first == end) {
    points_.clear();
    first = 0;
  }
  first_ = static_cast<uint32_t>(first);

  if (emitting) {
    Vec3 position = Node()->Position();
    // Distance from the last point dropped, even if it has expired since: a node that rests
    // leaves no new points, so its trail runs out.
    if (!hasDropped_ || (position - lastDropped_).SqrLength() >= minVertexDistance * minVertexDistance) {
      if (points_.capacity() == 0) ReservePoints();
      // Expired points are erased only when the vector is full, which makes room without
      // reallocating; it grows only if all its points are live.
      if (points_.size() == points_.capacity() && first_ > 0) {
        points_.erase(points_.begin(), points_.begin() + first_);
        first_ = 0;
      }
      points_.push_back({position, now});
      lastDropped_ = position;
      hasDropped_ = true;
    }
  }

  // hasDropped_ keeps a new trail, still without points, from destroying its node.
  if (autodestruct && hasDropped_ && points_.size() == first_ && !Node()->IsDestroyQueued()) GetWorld()->Destroy(Node());
}

}  // namespace Engine
