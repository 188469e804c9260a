#pragma once
// BallisticBulletConfig: the arc of a lobbed bomb and the look of its landing circle.
#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/math/Vec3.h"

namespace Corvane::Configuration {

class BallisticBulletConfig {
  ENGINE_REFLECTED(BallisticBulletConfig);

 public:
  // Height of the apex above the launch point.
  float VerticalDisplacement() const { return h; }
  // Vertical acceleration of the arc; negative.
  float Gravity() const { return gravity; }
  // Time scale of the arc simulation.
  float SimulationCoefficient() const { return simulationCoefficient; }
  const Engine::Vec3& BulletScale() const { return bulletScale; }
  const Engine::AssetRef<Engine::Template>& BombPrefab() const { return bombPrefab; }
  // The landing circle's starting uniform scale.
  float MaximumRadiusCircle() const { return maximumRadiusCircle; }
  // The landing circle; its mesh view's colour fades out.
  const Engine::AssetRef<Engine::Template>& SelectRoundDamagePrefab() const { return selectRoundDamagePrefab; }
  float DurationScaling() const { return durationScaling; }
  float DurationFadingTransparent() const { return durationFadingTransparent; }
  // Flight progress (by squared distance) at which the circle starts to fade.
  float PercentOnStartTransparent() const { return percentOnStartTransparent; }

  float h = 2.0f;
  float gravity = -10.0f;
  float simulationCoefficient = 1.0f;
  Engine::Vec3 bulletScale = Engine::Vec3::One();
  Engine::AssetRef<Engine::Template> bombPrefab;
  float maximumRadiusCircle = 3.0f;
  Engine::AssetRef<Engine::Template> selectRoundDamagePrefab;
  float durationScaling = 0.5f;
  float durationFadingTransparent = 0.3f;
  float percentOnStartTransparent = 0.5f;

  // Run time, not content: whether a bomb has warned that this config's arc cannot reach its
  // landing point (it warns once per config, not once a shot).
  mutable bool arcWarningLogged = false;
};

}  // namespace Corvane::Configuration
