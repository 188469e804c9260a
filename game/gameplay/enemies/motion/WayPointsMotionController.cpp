/*
 * Starts an endlessly repeating path tween through the waypoints, from OnStart or an outside
 * StartMotion call, and keeps its handle so that OnDisable can kill it.
 */
#include "game/gameplay/enemies/motion/WayPointsMotionController.h"

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(WayPointsMotionController) {
  type.Base<EnemyMotionControllerBase>();
  type.Field("allPathDuration", &WayPointsMotionController::allPathDuration_, Engine::NumberRange::Positive());
  type.Field("wayPoints", &WayPointsMotionController::wayPoints_);
  type.Field("pointsRelativeToStart", &WayPointsMotionController::pointsRelativeToStart_);
}

void WayPointsMotionController::OnStart() { StartMotion(); }

void WayPointsMotionController::StartMotion() {
  EnemyMotionControllerBase::StartMotion();
  // Works on a copy: the offsets below must not pile up in wayPoints_ when the motion is started
  // again.
  std::vector<Engine::Vec3> points = wayPoints_;
  if (pointsRelativeToStart_) {
    // From a start at z 100, a point at z 5 becomes z 105.
    const Engine::Vec3 start = Node()->Position();
    for (Engine::Vec3& p : points) p += start;
  }
  t_ = Engine::TweenManager::For(*GetWorld())
           .Path(Node(), std::move(points), allPathDuration_)
           .Repeat(-1, Engine::RepeatMode::Restart);
}

void WayPointsMotionController::OnDisable() { t_.Kill(); }

}  // namespace Corvane::Gameplay::Enemies
