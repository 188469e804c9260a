#pragma once
// FlyByCurveAndForwardBullet: opens out sideways before flying straight. For curveFlyTime
// seconds it advances along world z at its speed while moveCurve carries it horizontalOffset
// along world x, its yaw straightening from angleFromRotate to 0; then it flies straight along
// its direction. The curved phase assumes a shooter facing world +z, as the character does.
#include "engine/math/Curve.h"
#include "game/gameplay/shooting/bullets/Bullet.h"

namespace Corvane::Gameplay::Shooting::Bullets {

class FlyByCurveAndForwardBullet : public Bullet {
  ENGINE_REFLECTED(FlyByCurveAndForwardBullet);

 public:
  // Moves the node to startPosition.
  void Setup(float speed, float damage, const Engine::Vec3& forwardFlyDirection, float curveFlyTime,
             const Engine::Curve& moveCurve, float horizontalOffset, const Engine::Vec3& startPosition,
             float angleFromRotate);
  // Takes the launcher's curve ahead of the first shot (a bullet made for a pool), so that the
  // shots that follow copy it into room it already has.
  void KeepCurve(const Engine::Curve& moveCurve) { moveCurve_ = moveCurve; }

  float HorizontalOffset() const { return horizontalOffset_; }
  float AngleFromRotate() const { return angleFromRotate_; }
  float CurveFlyTime() const { return curveFlyTime_; }
  const Engine::Vec3& StartPosition() const { return startPosition_; }

  void OnPhysicsStep() override;
  void OnDisable() override;

 private:
  Engine::Curve moveCurve_;
  float horizontalOffset_ = 0.0f;
  float curveFlyTime_ = 0.0f;
  float angleFromRotate_ = 0.0f;
  Engine::Vec3 startPosition_;
  float currentTime_ = 0.0f;
};

}  // namespace Corvane::Gameplay::Shooting::Bullets
