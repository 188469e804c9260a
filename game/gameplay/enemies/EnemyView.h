#pragma once
// EnemyView: the hit bounce of an enemy. Each hit it survives squashes the model along z and
// stretches it along x by the hit curve (b on x, 2 - b on z, so the volume reads constant) while
// the rim light flares by the colour curve; at the end the model's own scale comes back. With
// isBounceWithDelay a fast-firing weapon cannot restart the bounce every frame: a new one starts
// only delayTime seconds after the last, and x is left alone.
//
// The bounce's first step is taken in the hit, then one step a frame from the next frame on, in
// the view's frame update: no routine is started per hit. Switching the view off drops it.
#include <cstdint>

#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"
#include "engine/render/MaterialOverrides.h"
#include "engine/render/Renderer.h"

namespace Corvane::Gameplay::Enemies {

class EnemyView : public Engine::Component {
  ENGINE_REFLECTED(EnemyView);

 public:
  // The node the bounce scales; the enemy hands over its model before its first frame.
  void Setup(Engine::SceneNode* root);
  // Counts the time since the last bounce start (only with isBounceWithDelay).
  void UpdateTime();
  // Starts a bounce, replacing a running one (whose scale is not put back first).
  void VisualizeEnemyDamage();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

  Engine::SceneNode* ModelRoot() const { return modelRoot_.Get(); }
  const Engine::Vec3& BaseLocalScale() const { return baseLocalScale_; }
  float Timer() const { return timer_; }
  bool IsBouncing() const;

  void SetHitRenderer(Engine::Renderer* renderer) { hitRenderer_ = renderer; }
  void SetHitScaleCurve(Engine::Curve curve) { hitScaleCurve_ = std::move(curve); }
  void SetHitScaleCurveColor(Engine::Curve curve) { hitScaleCurveColor_ = std::move(curve); }
  void SetIsBounceWithDelay(bool withDelay) { isBounceWithDelay_ = withDelay; }
  void SetDelayTime(float seconds) { delayTime_ = seconds; }

 private:
  // Shows the bounce at bounceTime_ and moves it on by the frame's time; past the curve's end,
  // puts the model's scale and rim back and ends.
  void StepBounce();

  Engine::Ref<Engine::Renderer> hitRenderer_;
  Engine::Curve hitScaleCurve_;
  Engine::Curve hitScaleCurveColor_;
  bool isBounceWithDelay_ = false;
  float delayTime_ = 0.0f;

  Engine::Ref<Engine::SceneNode> modelRoot_;
  bool bouncing_ = false;
  float bounceTime_ = 0.0f;
  uint64_t bounceFrame_ = 0;  // the frame the bounce started in
  Engine::Vec3 baseLocalScale_ = Engine::Vec3::One();
  // The hit renderer's overrides as a bounce found them, with its rim range on top: kept in the
  // view (one bounce at a time) so a bounce reuses the storage of the last.
  Engine::MaterialOverrides bounceBlock_;
  float timer_ = 0.0f;
  Engine::SoundRef hurtSound_;
};

}  // namespace Corvane::Gameplay::Enemies
