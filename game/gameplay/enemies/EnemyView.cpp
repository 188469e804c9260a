#include "game/gameplay/enemies/EnemyView.h"

#include "engine/audio/SoundSystem.h"

#include "engine/core/World.h"
#include "engine/render/MaterialOverrides.h"

namespace Corvane::Gameplay::Enemies {

ENGINE_REFLECT(EnemyView) {
  type.Field("hitRenderer", &EnemyView::hitRenderer_);
  type.Field("hitScaleCurve", &EnemyView::hitScaleCurve_);
  type.Field("hitScaleCurveColor", &EnemyView::hitScaleCurveColor_);
  type.Field("isBounceWithDelay", &EnemyView::isBounceWithDelay_);
  type.Field("delayTime", &EnemyView::delayTime_, Engine::NumberRange::NonNegative());
  type.Field("hurtSound", &EnemyView::hurtSound_);
}

void EnemyView::Setup(Engine::SceneNode* root) {
  modelRoot_ = root;
  // The enemy may start before this view does; the rest scale is the model's scale now.
  if (root != nullptr) baseLocalScale_ = root->LocalScale();
}

void EnemyView::OnCreate() {
  // A bounce copies the hit renderer's overrides and adds its rim range: the copy gets its room
  // while the enemy is made, not on its first hit (the renderer has its own from the start).
  bounceBlock_.Reserve(Engine::MaterialOverrides::RESERVED_ENTRIES);
}

void EnemyView::OnStart() {
  if (Engine::SceneNode* root = modelRoot_.Get()) baseLocalScale_ = root->LocalScale();
}

void EnemyView::UpdateTime() {
  if (isBounceWithDelay_) timer_ += Engine::Time::DeltaTime();
}

bool EnemyView::IsBouncing() const { return bouncing_; }

void EnemyView::VisualizeEnemyDamage() {
  Engine::Sounds::Here(*this, hurtSound_);
  if (isBounceWithDelay_ && timer_ <= delayTime_) return;
  if (!modelRoot_ || !hitRenderer_) return;
  if (!IsActiveAndEnabled()) return;
  timer_ = 0.0f;
  // A running bounce is replaced where it stands.
  bounceTime_ = 0.0f;
  bounceFrame_ = Engine::Time::FrameCount();
  bouncing_ = true;
  // The one bounce running: the one before has just been dropped.
  bounceBlock_.Clear();
  if (Engine::Renderer* renderer = hitRenderer_.Get()) renderer->GetPropertyBlock(bounceBlock_);
  StepBounce();
}

void EnemyView::OnUpdate() {
  // From the frame after the hit on, one step a frame.
  if (bouncing_ && Engine::Time::FrameCount() > bounceFrame_) StepBounce();
}

void EnemyView::OnDisable() { bouncing_ = false; }

void EnemyView::StepBounce() {
  const float length = hitScaleCurve_.LastKey().time;
  Engine::SceneNode* root = modelRoot_.Get();
  Engine::Renderer* renderer = hitRenderer_.Get();
  if (bounceTime_ <= length) {
    if (root == nullptr || renderer == nullptr) {
      bouncing_ = false;
      return;
    }
    const float b = hitScaleCurve_.Evaluate(bounceTime_);
    const float x = isBounceWithDelay_ ? baseLocalScale_.x : b * baseLocalScale_.x;
    root->SetLocalScale(Engine::Vec3(x, baseLocalScale_.y, (2.0f - b) * baseLocalScale_.z));
    bounceBlock_.SetFloat(Engine::MaterialProperty::RIM_RANGE, hitScaleCurveColor_.Evaluate(bounceTime_));
    renderer->SetPropertyBlock(bounceBlock_);
    bounceTime_ += Engine::Time::DeltaTime();
    return;
  }
  bouncing_ = false;
  bounceBlock_.SetFloat(Engine::MaterialProperty::RIM_RANGE, 0.0f);
  if (renderer != nullptr) renderer->SetPropertyBlock(bounceBlock_);
  if (root != nullptr) root->SetLocalScale(baseLocalScale_);
}

}  // namespace Corvane::Gameplay::Enemies
