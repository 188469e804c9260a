#include "engine/tween/PathTweenRecord.h"

#include <algorithm>

#include "engine/core/SceneNode.h"
#include "engine/math/Quat.h"

namespace Engine {

PathTweenRecord::PathTweenRecord(SceneNode* node, std::vector<Vec3> points, bool localSpace, bool orientToPath)
    : TweenRecord(Kind::Path),
      node_(node),
      nodeId_(node->Id()),
      points_(std::move(points)),
      localSpace_(localSpace),
      orientToPath_(orientToPath) {
  target = nodeId_;
  // Made with the tween, not when it starts moving (a later frame).
  path_.reserve(points_.size() + 1);
  lengths_.reserve(points_.size() + 1);
}

bool PathTweenRecord::OwnTargetAlive() const { return nodeId_ == target || Object::IsAlive(nodeId_); }

void PathTweenRecord::Startup() {
  const Vec3 start = localSpace_ ? node_->LocalPosition() : node_->Position();
  path_.clear();
  path_.reserve(points_.size() + 1);
  path_.push_back(start);
  for (const Vec3& p : points_) path_.push_back(relative ? start + p : p);
  lengths_.assign(path_.size(), 0.0f);
  for (size_t i = 1; i < path_.size(); ++i) lengths_[i] = lengths_[i - 1] + Vec3::Distance(path_[i - 1], path_[i]);
  facingSegment_ = 0;
}

Vec3 PathTweenRecord::PointAt(float distance, size_t* segment) const {
  if (segment != nullptr) *segment = 0;
  if (path_.size() < 2 || Length() <= 0.0f) return path_.empty() ? Vec3::Zero() : path_.front();
  // The segment whose span holds the distance. Inside the path that segment has a length;
  // beyond an end, skip repeated points to the nearest segment that has one.
  const size_t n = path_.size();
  size_t i = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), distance) - lengths_.begin());
  i = std::clamp<size_t>(i, 1, n - 1);
  if (distance <= 0.0f)
    while (i < n - 1 && lengths_[i] == lengths_[i - 1]) ++i;
  else
    while (i > 1 && lengths_[i] == lengths_[i - 1]) --i;
  const Vec3 a = path_[i - 1], b = path_[i];
  if (segment != nullptr) *segment = i;
  return Vec3::LerpUnbounded(a, b, (distance - lengths_[i - 1]) / (lengths_[i] - lengths_[i - 1]));
}

void PathTweenRecord::Render(double fromTau, double toTau, bool backward, bool) {
  size_t segment = 0;
  const Vec3 p = PointAt(EasedFraction(toTau) * Length(), &segment);
  if (localSpace_)
    node_->SetLocalPosition(p);
  else
    node_->SetPosition(p);
  if (!orientToPath_ || segment == 0) return;  // no length: keep the node's own facing
  // Face the way the node is going: reversed on a yoyo's way back or when a sequence rewinds it.
  const bool reverse = toTau != fromTau ? toTau < fromTau : backward;
  if (segment != facingSegment_ || reverse != facingReverse_) {
    const Vec3 direction = (path_[segment] - path_[segment - 1]).Normalized();
    facing_ = Quat::Facing(reverse ? -direction : direction);
    facingSegment_ = segment;
    facingReverse_ = reverse;
  }
  if (localSpace_)
    node_->SetLocalRotation(facing_);
  else
    node_->SetRotation(facing_);
}

}  // namespace Engine
