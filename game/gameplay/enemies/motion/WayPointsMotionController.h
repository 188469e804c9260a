#pragma once
// WayPointsMotionController: a patrol. Before its first frame (and again on every StartMotion)
// it starts a path tween of its node along straight segments through the world points, over
// allPathDuration seconds, without turning the node, looping forever from the beginning. A
// second StartMotion adds a second tween; the first keeps running. Disabling kills the latest.
//
// The points are world positions. A template that is placed inside chunks (which stream in at
// any z) sets pointsRelativeToStart instead: each point is then an offset from where the node
// stands when the motion starts.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/enemies/motion/EnemyMotionControllerBase.h"

namespace Corvane::Gameplay::Enemies {

class WayPointsMotionController : public EnemyMotionControllerBase {
  ENGINE_REFLECTED(WayPointsMotionController);

 public:
  const std::vector<Engine::Vec3>& WayPoints() const { return wayPoints_; }
  void SetWayPoints(std::vector<Engine::Vec3> points) { wayPoints_ = std::move(points); }
  bool PointsRelativeToStart() const { return pointsRelativeToStart_; }
  void SetPointsRelativeToStart(bool relative) { pointsRelativeToStart_ = relative; }
  float AllPathDuration() const { return allPathDuration_; }
  void SetAllPathDuration(float seconds) { allPathDuration_ = seconds; }
  // The latest path tween started.
  Engine::Tween PathTween() const { return t_; }

  void StartMotion() override;

  void OnStart() override;
  void OnDisable() override;

 private:
  float allPathDuration_ = 1.0f;
  std::vector<Engine::Vec3> wayPoints_;
  bool pointsRelativeToStart_ = false;
  Engine::Tween t_;
};

}  // namespace Corvane::Gameplay::Enemies
