#pragma once
// PathTweenRecord: moves a node from where it stands at the start through a list of points
// along straight segments. Progress is spread by arc length, so with a linear easing the node
// keeps one speed over the whole path whatever the lengths of the segments.
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenRecord.h"

namespace Engine {

class SceneNode;

class PathTweenRecord final : public TweenRecord {
 public:
  PathTweenRecord(SceneNode* node, std::vector<Vec3> points, bool localSpace, bool orientToPath);

  // The point at a distance along the path; beyond the ends it goes on along the end segments
  // (an overshooting easing). segment: the index in the path of the segment's far end.
  Vec3 PointAt(float distance, size_t* segment = nullptr) const;
  float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

 protected:
  void Startup() override;
  bool OwnTargetAlive() const override;
  void Render(double fromTau, double toTau, bool backward, bool inclusiveStart) override;

 private:
  SceneNode* node_;  // valid while nodeId_ is alive: checked before every use
  ObjectId nodeId_;
  std::vector<Vec3> points_;
  bool localSpace_;
  bool orientToPath_;
  std::vector<Vec3> path_;      // the start, then the points
  std::vector<float> lengths_;  // distance along the path at each point of path_
  // The facing of the segment last shown: on straight segments it only changes at the corners.
  size_t facingSegment_ = 0;
  bool facingReverse_ = false;
  Quat facing_;
};

}  // namespace Engine
