/*
 * Takes a landing circle through one bomb flight after another. Show places the circle and starts
 * its shrinking, Update weighs the bomb's remaining distance against the distance at launch to
 * start the fade, and Deactivate stops both tweens and hides the circle. Show has to come first in
 * a flight, because it sets the config, landing point and starting distance that Update reads.
 */
#include "game/gameplay/shooting/ballistics/BallisticView.h"

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"

const Engine::Vec3 BallisticView::OFFSET_Y_FOR_SELECT_CIRCLE{0.0f, 0.01f, 0.0f};

void BallisticView::Show(const Engine::Vec3& endPosition, const Engine::Vec3& startPosition,
                         std::shared_ptr<const Corvane::Configuration::BallisticBulletConfig> config, float radiusDamage) {
  // A shrink or fade left running from the last flight would go on changing the circle that this
  // flight reuses.
  Deactivate();
  bulletConfig_ = std::move(config);
  endPosition_ = endPosition;
  startingDistance_ = (startPosition - endPosition).SqrLength();
  isDoTransform_ = false;

  const Engine::Template* source = bulletConfig_->SelectRoundDamagePrefab().Get();
  Engine::SceneNode* circle = selectRoundDamage_.Get();
  if (circle != nullptr && (circle->IsDestroyQueued() || source != circleTemplate_)) {
    circle->GetWorld()->Destroy(circle);
    circle = nullptr;
  }
  if (circle == nullptr) {
    auto* manager = Corvane::Gameplay::Shooting::Bullets::BulletsManager::Instance();
    if (manager == nullptr) throw Engine::NullReferenceError("There is no BulletsManager in the scene");
    circle = bulletConfig_->SelectRoundDamagePrefab()->Instantiate(manager->ParticleRoot());
    selectRoundDamage_ = circle;
    circleTemplate_ = source;
    renderer_ = circle->GetComponentInChildren<Engine::MeshView>(true);
    // Read before any fade has touched the new circle, because later flights restore this colour.
    if (Engine::MeshView* renderer = renderer_.Get()) circleColor_ = renderer->GetColor("_Color");
  } else {
    // As made: the template's own rotation and colour (the last flight faded it out).
    if (Engine::MeshView* renderer = renderer_.Get()) renderer->SetColor("_Color", circleColor_);
    circle->SetActive(true);
  }
  // At the landing point just above the ground.
  circle->SetPosition(endPosition + OFFSET_Y_FOR_SELECT_CIRCLE);
  circle->SetLocalScale(Engine::Vec3::One() * bulletConfig_->MaximumRadiusCircle());
  scaleSelectRoundDamageTween_ =
      Engine::TweenManager::For(*circle->GetWorld()).Scale(circle, radiusDamage, bulletConfig_->DurationScaling());
}

void BallisticView::Update(const Engine::Vec3& position) {
  if (isDoTransform_ || !bulletConfig_) return;
  // With 10 units between launch and landing and a threshold of 0.5, the fade starts once less
  // than about 7.07 units remain, since 50 / 100 leaves 0.5.
  const float progress = 1.0f - (position - endPosition_).SqrLength() / startingDistance_;
  // The negated test also returns when progress is NaN, as 0 / 0 gives for a bomb launched from
  // and still on its landing point.
  if (!(progress > bulletConfig_->PercentOnStartTransparent())) return;
  isDoTransform_ = true;
  Engine::SceneNode* circle = selectRoundDamage_.Get();
  if (circle == nullptr) return;
  Engine::MeshView* renderer = renderer_.Get();
  if (renderer == nullptr) return;
  const Engine::Rgba color = renderer->GetColor("_Color");
  fadeSelectRoundDamageTween_ = Engine::TweenManager::For(*circle->GetWorld())
                                    .MaterialColor(renderer, color.WithAlpha(0.0f), bulletConfig_->DurationFadingTransparent());
}

void BallisticView::Deactivate() {
  scaleSelectRoundDamageTween_.Kill();
  fadeSelectRoundDamageTween_.Kill();
  if (Engine::SceneNode* circle = selectRoundDamage_.Get()) circle->SetActive(false);
}

// The circle hangs under the manager's particle root, not under the bullet, so it has to be
// destroyed explicitly.
void BallisticView::Destroy() {
  Deactivate();
  if (Engine::SceneNode* circle = selectRoundDamage_.Get()) circle->GetWorld()->Destroy(circle);
  selectRoundDamage_.Reset();
  renderer_.Reset();
}
