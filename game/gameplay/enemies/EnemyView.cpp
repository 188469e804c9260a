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

bool EnemyView::IsBouncing() const {
  Engine::World* world = GetWorld();
  return world != nullptr && scaleCoroutine_ != Engine::RoutineHandle{} && world->Routines().IsRunning(scaleCoroutine_);
}

void EnemyView::VisualizeEnemyDamage() {
  Engine::Sounds::Here(*this, hurtSound_);
  if (isBounceWithDelay_ && timer_ <= delayTime_) return;
  if (!modelRoot_ || !hitRenderer_) return;
  if (!IsActiveAndEnabled()) return;  // routines need a live owner
  StopRoutine(scaleCoroutine_);
  timer_ = 0.0f;
  scaleCoroutine_ = StartRoutine(ScaleRoutine());
}

Engine::Routine EnemyView::ScaleRoutine() {
  float t = 0.0f;
  // The one bounce running: the one before was stopped before this one began.
  Engine::MaterialOverrides& block = bounceBlock_;
  block.Clear();
  if (Engine::Renderer* renderer = hitRenderer_.Get()) renderer->GetPropertyBlock(block);
  const float length = hitScaleCurve_.LastKey().time;
  while (t <= length) {
    Engine::SceneNode* root = modelRoot_.Get();
    Engine::Renderer* renderer = hitRenderer_.Get();
    if (root == nullptr || renderer == nullptr) co_return;
    const float b = hitScaleCurve_.Evaluate(t);
    const float x = isBounceWithDelay_ ? baseLocalScale_.x : b * baseLocalScale_.x;
    root->SetLocalScale(Engine::Vec3(x, baseLocalScale_.y, (2.0f - b) * baseLocalScale_.z));
    block.SetFloat(Engine::MaterialProperty::RIM_RANGE, hitScaleCurveColor_.Evaluate(t));
    renderer->SetPropertyBlock(block);
    t += Engine::Time::DeltaTime();
    co_await Engine::WaitFrame{};
  }
  block.SetFloat(Engine::MaterialProperty::RIM_RANGE, 0.0f);
  if (Engine::Renderer* renderer = hitRenderer_.Get()) renderer->SetPropertyBlock(block);
  if (Engine::SceneNode* root = modelRoot_.Get()) root->SetLocalScale(baseLocalScale_);
}

}  // namespace Corvane::Gameplay::Enemies
