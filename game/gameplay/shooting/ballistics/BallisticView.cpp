#include "game/gameplay/shooting/ballistics/BallisticView.h"

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/render/MeshView.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"

const Engine::Vec3 BallisticView::OFFSET_Y_FOR_SELECT_CIRCLE{0.0f, 0.01f, 0.0f};

BallisticView::BallisticView(const Engine::Vec3& endPosition, const Engine::Vec3& startPosition,
                             std::shared_ptr<const Corvane::Configuration::BallisticBulletConfig> config,
                             float radiusDamage)
    : bulletConfig_(std::move(config)), endPosition_(endPosition), startingDistance_((startPosition - endPosition).SqrLength()) {
  auto* manager = Corvane::Gameplay::Shooting::Bullets::BulletsManager::Instance();
  if (manager == nullptr) throw Engine::NullReferenceError("There is no BulletsManager in the scene");
  // The template's own rotation, at the landing point just above the ground.
  Engine::SceneNode* circle = bulletConfig_->SelectRoundDamagePrefab()->Instantiate(manager->ParticleRoot());
  circle->SetPosition(endPosition + OFFSET_Y_FOR_SELECT_CIRCLE);
  circle->SetLocalScale(Engine::Vec3::One() * bulletConfig_->MaximumRadiusCircle());
  selectRoundDamage_ = circle;
  scaleSelectRoundDamageTween_ =
      Engine::TweenManager::For(*circle->GetWorld()).Scale(circle, radiusDamage, bulletConfig_->DurationScaling());
  isDoTransform_ = false;
}

void BallisticView::Update(const Engine::Vec3& position) {
  if (isDoTransform_) return;
  const float progress = 1.0f - (position - endPosition_).SqrLength() / startingDistance_;
  if (!(progress > bulletConfig_->PercentOnStartTransparent())) return;
  isDoTransform_ = true;
  Engine::SceneNode* circle = selectRoundDamage_.Get();
  if (circle == nullptr) return;
  auto* renderer = circle->GetComponentInChildren<Engine::MeshView>(true);
  if (renderer == nullptr) return;
  const Engine::Rgba color = renderer->GetColor("_Color");
  fadeSelectRoundDamageTween_ = Engine::TweenManager::For(*circle->GetWorld())
                                    .MaterialColor(renderer, color.WithAlpha(0.0f), bulletConfig_->DurationFadingTransparent());
}

void BallisticView::Deactivate() {
  scaleSelectRoundDamageTween_.Kill();
  fadeSelectRoundDamageTween_.Kill();
  if (Engine::SceneNode* circle = selectRoundDamage_.Get()) circle->GetWorld()->Destroy(circle);
}
