#include "engine/render/Trail.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"

namespace Engine {

Trail::~Trail() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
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

void Trail::Clear() {
  points_.clear();
  hasDropped_ = false;
}

Vec3 Trail::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) throw IndexOutOfRangeError();
  return points_[static_cast<size_t>(index)].position;
}

Vec3 Trail::HeadPosition() const { return Node()->Position(); }

float Trail::AgeFraction(const TrailPoint& point) const {
  if (time <= 0.0f) return 1.0f;
  return Scalar::ClampUnit(static_cast<float>((now_ - point.time) / time));
}

Box3 Trail::WorldBounds() const {
  Box3 box(HeadPosition(), Vec3::Zero());
  for (const TrailPoint& p : points_) box.Encapsulate(p.position);
  float widest = 0.0f;
  for (const CurveKey& key : widthCurve.Keys()) widest = std::max(widest, key.value);
  box.extents += Vec3::One() * (0.5f * widest * widthMultiplier);
  return box;
}

void Trail::Record(double now) {
  now_ = now;
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].time >= time) ++expired;
  points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));

  if (emitting) {
    Vec3 position = Node()->Position();
    // Distance from the last point dropped, even if it has expired since: a node that rests
    // leaves no new points, so its trail runs out.
    if (!hasDropped_ || (position - lastDropped_).SqrLength() >= minVertexDistance * minVertexDistance) {
      // Room at once for about a point a frame at 60 frames a second over the points' life.
      if (points_.capacity() == 0) points_.reserve(static_cast<size_t>(std::clamp(time * 60.0f + 2.0f, 2.0f, 64.0f)));
      points_.push_back({position, now});
      lastDropped_ = position;
      hasDropped_ = true;
    }
  }

  if (autodestruct && hasDropped_ && points_.empty() && !Node()->IsDestroyQueued()) GetWorld()->Destroy(Node());
}

}  // namespace Engine
